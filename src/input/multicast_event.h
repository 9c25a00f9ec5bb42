#pragma once
// MulticastEvent<Args...>: a list of handlers, each a receiver and one of its methods.
//
//   Add     appends a handler; the same handler may be added more than once and then runs
//           once per addition.
//   Remove  deletes the most recently added equal handler (same receiver, same method);
//           removing one that is not there changes nothing.
//   Raise   calls the handlers present when the raise begins, in order of addition,
//           synchronously. Handlers added or removed during a raise count from the next
//           raise. Raising allocates nothing; nothing is caught.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

template <class... Args>
class MulticastEvent {
public:
    MulticastEvent() : handlers_(std::make_shared<List>()) {}

    template <class R>
    void Add(R* receiver, void (R::*method)(Args...)) {
        Handler h{receiver, keyOf(method), typeid(R),
                  [receiver, method](Args... a) { (receiver->*method)(a...); }};
        writable().push_back(std::move(h));
    }

    template <class R>
    void Remove(R* receiver, void (R::*method)(Args...)) {
        const MethodKey key = keyOf(method);
        const List& current = *handlers_;
        for (size_t i = current.size(); i-- > 0;) {
            const Handler& h = current[i];
            if (h.receiver == receiver && h.type == typeid(R) && h.key == key) {
                List& list = writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void Raise(Args... args) const {
        const std::shared_ptr<List> snapshot = handlers_;  // keeps this raise's list alive
        for (const Handler& h : *snapshot) h.call(args...);
    }

    size_t Count() const { return handlers_->size(); }
    bool Empty() const { return handlers_->empty(); }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Handler {
        const void* receiver;
        MethodKey key;
        std::type_index type;
        std::function<void(Args...)> call;
    };
    using List = std::vector<Handler>;

    template <class M>
    static MethodKey keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    // The list to change: copied first when a raise in progress still reads the current one.
    List& writable() {
        if (handlers_.use_count() > 1) handlers_ = std::make_shared<List>(*handlers_);
        return *handlers_;
    }

    std::shared_ptr<List> handlers_;
};
