/*
 * Checks a fixed-capacity priority queue that hands out the value with the smallest priority first
 * and breaks ties by enqueue order. Small hand-worked cases cover order, iteration, changed
 * priorities, removal, errors, capacity, moving and NaN. A long random run then applies the same
 * operations to the queue and to a plain sorted-vector queue and compares the two after each step.
 * Most results are read by draining the queue through Dequeue, which leaves it empty for whatever
 * the test does next.
 */
#include "src/util/heap_priority_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using ::testing::UnorderedElementsAreArray;

// Takes the queue by reference and empties it, so the result shows the full service order. Tests
// that enqueue again or expect empty-queue errors afterwards rely on this.
template <typename T>
std::vector<T> DequeueAll(HeapPriorityQueue<T>& queue) {
    std::vector<T> out;
    while (queue.Count() > 0) out.push_back(queue.Dequeue());
    return out;
}

TEST(HeapPriorityQueueTest, SmallestPriorityFirst) {
    HeapPriorityQueue<std::string> queue(8);
    queue.Enqueue("A", 5);
    queue.Enqueue("B", 1);
    queue.Enqueue("C", 3);
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.First(), "B");
    EXPECT_THAT(DequeueAll(queue), ElementsAre("B", "C", "A"));
}

TEST(HeapPriorityQueueTest, EqualPrioritiesComeOutInEnqueueOrderAlsoAfterClear) {
    HeapPriorityQueue<int> queue(16);
    for (const int v : {4, 9, 1, 7, 3}) queue.Enqueue(v, 2.0f);
    queue.Enqueue(100, 1.0f);
    EXPECT_THAT(DequeueAll(queue), ElementsAre(100, 4, 9, 1, 7, 3));

    // 50 is still queued when Clear runs, so the Contains check below shows that membership is
    // forgotten along with the count.
    queue.Enqueue(50, 1.0f);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(queue.Contains(50));
    for (const int v : {8, 6, 5}) queue.Enqueue(v, 0.5f);
    queue.Enqueue(2, 0.25f);
    queue.Enqueue(50, 0.5f);  // a value cleared earlier can come back
    EXPECT_THAT(DequeueAll(queue), ElementsAre(2, 8, 6, 5, 50));
}

TEST(HeapPriorityQueueTest, WalksInHeapOrder) {
    HeapPriorityQueue<std::string> queue(4);
    queue.Enqueue("three", 3);
    queue.Enqueue("one", 1);
    queue.Enqueue("two", 2);
    // "three" starts at the root and is pushed down when "one" arrives; "two" then lands behind it
    // and stays, being larger than the root. The walk therefore gives one, three, two, which is
    // not the order Dequeue would give.
    EXPECT_EQ(std::vector<std::string>(queue.begin(), queue.end()),
              (std::vector<std::string>{"one", "three", "two"}));
    std::vector<std::string> walked;
    for (const std::string& v : queue) walked.push_back(v);
    EXPECT_THAT(walked, ElementsAre("one", "three", "two"));
    queue.Clear();
    EXPECT_EQ(queue.begin(), queue.end());
}

TEST(HeapPriorityQueueTest, UpdatePriorityMovesTheValueBothWays) {
    HeapPriorityQueue<int> queue(32);
    for (int v = 0; v < 20; ++v) queue.Enqueue(v, static_cast<float>(v));

    queue.UpdatePriority(17, -1.0f);  // toward the root
    EXPECT_FALSE(queue.IsCorrupted());
    EXPECT_EQ(queue.First(), 17);

    queue.UpdatePriority(17, 100.0f);  // toward the leaves
    EXPECT_FALSE(queue.IsCorrupted());
    EXPECT_EQ(queue.First(), 0);

    // Value 0 keeps its original enqueue position when its priority changes, so at priority 5 it
    // must still leave before value 5.
    queue.UpdatePriority(0, 5.0f);  // ties with 5, which was enqueued later
    EXPECT_FALSE(queue.IsCorrupted());
    const std::vector<int> order = DequeueAll(queue);
    // 17 still has priority 100 from the step above, while the others reach 19 at most.
    EXPECT_EQ(order.back(), 17);
    EXPECT_LT(std::find(order.begin(), order.end(), 0), std::find(order.begin(), order.end(), 5));
}

TEST(HeapPriorityQueueTest, Remove) {
    HeapPriorityQueue<int> queue(8);
    for (const int v : {1, 2, 3, 4}) queue.Enqueue(v, static_cast<float>(v));
    queue.Remove(4);  // the last slot: nothing to reorder
    queue.Remove(2);  // an inner slot: the former last value fills it
    EXPECT_FALSE(queue.IsCorrupted());
    EXPECT_FALSE(queue.Contains(2));
    EXPECT_THAT(DequeueAll(queue), ElementsAre(1, 3));

    queue.Enqueue(9, 1.0f);
    queue.Remove(9);  // the root with one value queued empties the queue
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.begin(), queue.end());
}

TEST(HeapPriorityQueueTest, ContractErrorsLeaveTheQueueUnchanged) {
    // Room for two values lets one queue serve both kinds of refusal: a duplicate while a slot is
    // free, then a new value when it is full.
    HeapPriorityQueue<int> queue(2);
    queue.Enqueue(7, 1.0f);
    EXPECT_THAT(
        [&] { queue.Enqueue(7, 0.0f); },
        ThrowsMessage<std::invalid_argument>(StrEq("Value is already present in the queue: 7")));
    EXPECT_THAT(
        [&] { queue.UpdatePriority(8, 0.0f); },
        ThrowsMessage<std::invalid_argument>(StrEq("Value is not present in the queue: 8")));
    // A missing value raises std::out_of_range here but std::invalid_argument in UpdatePriority,
    // so callers cannot catch both as one of these types.
    EXPECT_THAT([&] { queue.Remove(8); },
                ThrowsMessage<std::out_of_range>(HasSubstr("HeapPriorityQueue::Remove()")));
    queue.Enqueue(8, 2.0f);
    // Priority 0 would put 9 at the front if it had been stored, so the drain below giving 7, 8
    // shows that the refused call left nothing behind.
    EXPECT_THAT([&] { queue.Enqueue(9, 0.0f); },
                ThrowsMessage<std::out_of_range>(
                    HasSubstr("HeapPriorityQueue::Enqueue(): the queue is full")));
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_FALSE(queue.Contains(9));
    EXPECT_THAT(DequeueAll(queue), ElementsAre(7, 8));

    EXPECT_THAT([&] { queue.Dequeue(); }, ThrowsMessage<std::out_of_range>(HasSubstr(
                                              "HeapPriorityQueue::Dequeue(): the queue is empty")));
    EXPECT_THAT([&] { queue.First(); }, ThrowsMessage<std::out_of_range>(HasSubstr(
                                            "HeapPriorityQueue::First(): the queue is empty")));
    EXPECT_EQ(queue.Count(), 0);
}

TEST(HeapPriorityQueueTest, CapacityIsFixedAtConstruction) {
    // Zero is a legal capacity whose first Enqueue already finds the queue full; a negative one is
    // refused by the constructor.
    HeapPriorityQueue<int> none(0);
    EXPECT_EQ(none.Capacity(), 0);
    EXPECT_THROW(none.Enqueue(1, 1.0f), std::out_of_range);
    EXPECT_THROW(HeapPriorityQueue<int>(-1), std::invalid_argument);

    HeapPriorityQueue<int> three(3);
    for (const int v : {1, 2, 3}) three.Enqueue(v, 0.0f);
    EXPECT_EQ(three.Capacity(), 3);
    EXPECT_EQ(three.Dequeue(), 1);
    three.Enqueue(4, 0.0f);  // a freed slot can be used again
    EXPECT_THAT(DequeueAll(three), ElementsAre(2, 3, 4));
}

TEST(HeapPriorityQueueTest, MovedQueueKeepsItsValues) {
    HeapPriorityQueue<std::string> source(4);
    source.Enqueue("late", 2);
    source.Enqueue("early", 1);
    HeapPriorityQueue<std::string> moved(std::move(source));
    // Updating by value needs the lookup as well as the stored entries to survive the move. "late"
    // goes from priority 2 to 0 and so passes "early" at 1.
    moved.UpdatePriority("late", 0);
    EXPECT_THAT(DequeueAll(moved), ElementsAre("late", "early"));
}

// A queue written the obvious way: a vector kept sorted by (priority, enqueue order).
class SortedVectorQueue {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Contains(int value) const { return Find(value) != entries_.end(); }
    // First and Dequeue read front(), which is undefined on an empty vector, so callers check
    // Count() beforehand.
    int First() const { return entries_.front().value; }
    void Enqueue(int value, float priority) { Insert({priority, order_++, value}); }
    int Dequeue() {
        const int value = entries_.front().value;
        entries_.erase(entries_.begin());
        return value;
    }
    // Copies the entry before erasing it, because erase invalidates the iterator, then inserts it
    // at its new place. The order number stays the same, so an updated value keeps its age among
    // ties. The value must be present.
    void UpdatePriority(int value, float priority) {
        const auto it = Find(value);
        Entry entry = *it;
        entries_.erase(it);
        entry.priority = priority;
        Insert(entry);
    }
    void Remove(int value) { entries_.erase(Find(value)); }
    // The order counter runs on after a clear; only the relation between order numbers matters, so
    // later ties still resolve correctly.
    void Clear() { entries_.clear(); }
    int ValueAt(std::size_t i) const { return entries_[i].value; }
    std::vector<int> Values() const {
        std::vector<int> values;
        for (const Entry& e : entries_) values.push_back(e.value);
        return values;
    }

private:
    struct Entry {
        float priority;
        long long order;
        int value;
        // Order numbers are unique, so no two entries compare equal. The priorities must not be
        // NaN, which would break the ordering that upper_bound needs.
        bool operator<(const Entry& other) const {
            return std::tie(priority, order) < std::tie(other.priority, other.order);
        }
    };
    // Searches linearly, since the vector is sorted by priority and not by value. Returns end()
    // when the value is absent.
    std::vector<Entry>::const_iterator Find(int value) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [value](const Entry& e) { return e.value == value; });
    }
    void Insert(const Entry& entry) {
        entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry), entry);
    }

    std::vector<Entry> entries_;
    long long order_ = 0;
};

// Each step draws a number below 100: 40 in 100 enqueue, 25 dequeue, 15 update, 15 remove, 1
// clears and 4 compare the contents. With nothing queued, update and remove fall through to the
// clear branch, so clearing an empty queue is exercised too.
TEST(HeapPriorityQueueTest, MatchesASortedVectorOverRandomOperations) {
    constexpr int CAPACITY = 48;
    constexpr int VALUES = 120;  // more values than room, so full queues happen
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 rng(seed);
        auto draw = [&rng](int below) {
            return std::uniform_int_distribution<int>(0, below - 1)(rng);
        };
        // Few distinct priorities, so ties are common.
        auto priority = [&] {
            // One draw in four gives n / 7 with n up to 999, so about 142.7 at most; the rest pick
            // one of 0, 0.5, 1, 1.5, 2 and 2.5.
            return draw(4) == 0 ? draw(1000) / 7.0f : static_cast<float>(draw(6)) * 0.5f;
        };

        HeapPriorityQueue<int> queue(CAPACITY);
        SortedVectorQueue reference;
        for (int step = 0; step < 4000; ++step) {
            const int op = draw(100);
            const int value = draw(VALUES);
            if (op < 40) {
                // The duplicate test comes before the full test because a value already present in
                // a full queue must be reported as a duplicate.
                if (reference.Contains(value)) {
                    ASSERT_THROW(queue.Enqueue(value, 0.0f), std::invalid_argument);
                } else if (reference.Count() == CAPACITY) {
                    ASSERT_THROW(queue.Enqueue(value, 0.0f), std::out_of_range);
                } else {
                    const float p = priority();
                    queue.Enqueue(value, p);
                    reference.Enqueue(value, p);
                }
            } else if (op < 65) {
                if (reference.Count() == 0) {
                    ASSERT_THROW(queue.Dequeue(), std::out_of_range);
                } else {
                    ASSERT_EQ(queue.Dequeue(), reference.Dequeue())
                        << "seed " << seed << " step " << step;
                }
            } else if (op < 80 && reference.Count() > 0) {
                // Draws a position and not a value, so the value is sure to be queued, as both
                // queues' UpdatePriority needs.
                const int queued =
                    reference.ValueAt(static_cast<std::size_t>(draw(reference.Count())));
                const float p = priority();
                queue.UpdatePriority(queued, p);
                reference.UpdatePriority(queued, p);
            } else if (op < 95 && reference.Count() > 0) {
                const int queued =
                    reference.ValueAt(static_cast<std::size_t>(draw(reference.Count())));
                queue.Remove(queued);
                reference.Remove(queued);
            } else if (op < 96) {
                queue.Clear();
                reference.Clear();
            } else {
                // The queue walks in heap order and the reference in sorted order, so only the
                // contents can be compared here.
                ASSERT_THAT(std::vector<int>(queue.begin(), queue.end()),
                            UnorderedElementsAreArray(reference.Values()));
            }

            ASSERT_EQ(queue.Count(), reference.Count()) << "seed " << seed << " step " << step;
            ASSERT_FALSE(queue.IsCorrupted()) << "seed " << seed << " step " << step;
            // Asks about the drawn value even when the step did not use it, which also probes
            // values that were never queued.
            ASSERT_EQ(queue.Contains(value), reference.Contains(value));
            if (reference.Count() > 0) {
                ASSERT_EQ(queue.First(), reference.First());
            }
        }
        // Whatever remains after the last step is drained and must match the sorted order exactly,
        // ties included.
        ASSERT_EQ(DequeueAll(queue), reference.Values()) << "seed " << seed;
    }
}

TEST(HeapPriorityQueueTest, NaNPriorityNeverComesBeforeOthersItIsComparedWith) {
    HeapPriorityQueue<int> queue(4);
    // NaN goes in first, when there is nothing to compare it with. Both < and > are false against
    // NaN, yet 2 and 3 must still pass it, so it leaves last in spite of being the oldest.
    queue.Enqueue(1, std::nanf(""));
    queue.Enqueue(2, 3.0f);
    queue.Enqueue(3, 2.0f);
    EXPECT_FALSE(queue.IsCorrupted());
    EXPECT_EQ(queue.Dequeue(), 3);
    EXPECT_EQ(queue.Dequeue(), 2);
    EXPECT_EQ(queue.Dequeue(), 1);
}

}  // namespace
