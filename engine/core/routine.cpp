/*
 * Moves control between nested routines and records what a suspended one waits for. All steps of
 * one started routine share a RoutineState, whose leaf must name the coroutine to resume next.
 */
#include "engine/core/routine.h"

#include "engine/core/engine.h"
#include "engine/core/routine_state.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The finished child must not be resumed again, so leaf goes back to the parent before
        // control does.
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

// The child takes over the parent's state, so its own waits land in the same record, and it starts
// at once through the returned handle.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    if (RoutineState* s = parent.promise().state) s->leaf = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    // An exception that ended the child continues in the parent, at its co_await.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace {
void suspendOn(Routine::Handle h, WaitKind kind, double seconds) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    const Time& t = s->engine->time();
    s->leaf = h;
    s->wait = kind;
    s->suspendedFrame = t.frameCount;
    // With t.time at 10.0, a scaled wait of 0.5 gives a deadline of 10.5.
    s->deadline = kind == WaitKind::Scaled ? t.time + seconds
                  : kind == WaitKind::Real ? t.realtimeSinceStartup + seconds
                                           : 0;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    suspendOn(h, WaitKind::Scaled, seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    suspendOn(h, WaitKind::Real, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    suspendOn(h, WaitKind::NextFrame, 0);
}

}  // namespace engine
