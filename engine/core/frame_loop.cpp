#include "engine/core/frame_loop.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

FrameLoop::FrameLoop(Engine& engine, LoopPlatform& platform, Settings settings)
    : engine_(engine), platform_(platform), settings_(settings), lastStart_(platform.now()) {}

void FrameLoop::run(const StepFn& step) {
    while (runOnce(step)) {
    }
}

bool FrameLoop::runOnce(const StepFn& step) {
    const int events = platform_.pumpEvents();
    if (events < 0) return false;
    if (events > 0) eventsPending_ = true;

    if (settings_.pauseWhenHidden && platform_.paused()) {
        platform_.waitForEvents(platform_.secondsUntilPlatformDue());
        lastStart_ = platform_.now();  // hidden time is not game time
        slept_ = false;
        return true;
    }

    double t = platform_.now();
    const double pace = settings_.frameSeconds;
    if (settings_.waitWhenIdle && !eventsPending_ && frames_ > 0) {
        const double due = lastStart_ + engine_.secondsUntilNextFrame();
        // A due time inside the next frame's slot is met by the pacing below.
        if (t < due && due > lastStart_ + pace) {
            const double until = std::min(due, t + platform_.secondsUntilPlatformDue());
            platform_.waitForEvents(until - t);
            slept_ = true;
            return true;
        }
    }
    if (pace > 0 && frames_ > 0 && t < lastStart_ + pace) {
        platform_.sleep(lastStart_ + pace - t);
        t = platform_.now();
    }

    const double real = std::max(0.0, t - lastStart_);
    // After a sleep, all but one ordinary frame of the gap was idle.
    const double ordinary = pace > 0 ? pace : 1.0 / 60.0;
    const double idle = slept_ ? std::max(0.0, real - ordinary) : 0.0;
    lastStart_ = t;
    eventsPending_ = false;
    slept_ = false;
    ++frames_;
    return step(real, idle);
}

}  // namespace engine
