// Handler-list rules: append, remove the latest equal handler, raise over a snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/input/multicast_event.h"

namespace {

// Records handler calls in one shared log, so the tests can check the order across several
// listeners. A handler is identified by its object and method together, and an event may hold the
// same pair more than once. The event pointer is needed just by the two handlers that change the
// list while it is being raised.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    MulticastEvent<int>* event = nullptr;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(name + ".other:" + std::to_string(v)); }
    void RemoveSelf(int v) {
        log->push_back(name + ".self:" + std::to_string(v));
        event->Remove(this, &Listener::RemoveSelf);
    }
    void AddOther(int v) {
        log->push_back(name + ".adder:" + std::to_string(v));
        event->Add(this, &Listener::OnValue);
    }
};

TEST(MulticastEventTest, AddTwiceRunsTwiceAndRemoveTakesTheLatestEqualOne) {
    std::vector<std::string> log;
    MulticastEvent<int> ev;
    Listener a{&log, "a"}, b{&log, "b"};
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&b, &Listener::OnValue);
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&a, &Listener::Other);
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a.other:1"}));

    log.clear();
    ev.Remove(&a, &Listener::OnValue);  // the third entry goes, the first stays
    // Listener b is in the list and so is the method Other, but not as a pair, so no entry
    // matches.
    ev.Remove(&b, &Listener::Other);    // never added: nothing changes
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "a.other:2"}));
    // Left are a.OnValue, b.OnValue and a.Other.
    EXPECT_EQ(ev.Count(), 3u);
}

TEST(MulticastEventTest, ChangesDuringARaiseCountFromTheNextRaise) {
    std::vector<std::string> log;
    MulticastEvent<int> ev;
    Listener a{&log, "a", &ev}, b{&log, "b", &ev}, c{&log, "c", &ev};
    ev.Add(&a, &Listener::RemoveSelf);
    ev.Add(&b, &Listener::OnValue);
    ev.Add(&c, &Listener::AddOther);
    ev.Raise(1);
    // Removing a's entry mid-raise does not make b get skipped, and the handler c adds does not
    // run yet.
    EXPECT_EQ(log, (std::vector<std::string>{"a.self:1", "b:1", "c.adder:1"}));
    log.clear();
    ev.Raise(2);
    // The list was b, c's adder, c.OnValue when this raise began. The adder appends another
    // c.OnValue, which again waits for a later raise.
    EXPECT_EQ(log, (std::vector<std::string>{"b:2", "c.adder:2", "c:2"}));
}

}  // namespace
