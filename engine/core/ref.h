#pragma once
// Ref<T>: the engine's observing reference to a scene object or a component.
//
// A Ref never owns. Once the engine completes the destruction of what it points at (at the
// end of the frame in which destroy was asked), the Ref compares equal to nullptr and get()
// returns nullptr, so "is it still alive?" is a single comparison:
//
//     if (target == nullptr) return;   // never created, or destroyed since
//
// Copying a Ref costs one reference-count increment; it never allocates.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a Ref can point at. The shared flag outlives the object so that
// references can tell it has gone.
class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<bool>(true)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { *alive_ = false; }

    bool isAlive() const { return *alive_; }
    const std::shared_ptr<bool>& aliveFlag() const { return alive_; }

protected:
    // Called when destruction completes, before the memory goes.
    void markDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), alive_(p ? static_cast<const Lifetime*>(p)->aliveFlag() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.raw()), alive_(other.aliveFlagRaw()) {}

    // nullptr when never set or when destruction has completed.
    T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The pointer it was set to, alive or not (for identity in maps; never dereference).
    // A Ref that was set to something since destroyed has raw() != nullptr but get() == nullptr.
    T* raw() const { return ptr_; }
    const std::shared_ptr<bool>& aliveFlagRaw() const { return alive_; }

    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

// Ref<U> -> Ref<T> through dynamic_cast; empty when the kind does not match.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
