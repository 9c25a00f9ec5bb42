#pragma once
// Stepped routines: C++20 coroutines run across frames by the frame loop.
//
//     engine::Routine TurnTile(Tile* tile) {       // state as parameters, never captures
//         for (int i = 0; i < 5; ++i) {
//             tile->turn(18.0f);
//             co_await engine::WaitSeconds{0.025f};   // scaled game time
//         }
//     }
//     startRoutine(TurnTile(tile));                   // first part runs at once
//
// Waits: WaitSeconds (scaled game time), WaitRealSeconds (real time, runs on while the game
// is paused), NextFrame. A routine may co_await another Routine, which runs as its nested
// step. Routines belong to the component that started them and end when it stops them,
// when its object is deactivated and when it is destroyed. Waiting allocates nothing.
//
// Do not write a routine as a lambda with captures: the captures die with the closure.
#include "engine/core/coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // co_await of a routine inside another runs it as a nested step of the outer one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{h_}; }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Real };

// Suspends until `seconds` of scaled game time have passed (never with time scale 0).
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until `seconds` of real (unscaled) time have passed.
struct WaitRealSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine for stopRoutine; 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
