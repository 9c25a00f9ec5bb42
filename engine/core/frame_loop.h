#pragma once
// FrameLoop: the loop of a window on the desktop. It steps the engine only when a frame is
// due, and sleeps until then:
//   - input arrived (any platform event): the next frame at once;
//   - something moves (a frame was drawn, an animation asked, a routine waits one frame):
//     frames at the display's pace, one every `frameSeconds`;
//   - otherwise it blocks until input or the earliest due time (a routine's wait in real
//     or scaled time, a subsystem's timer, the platform's own work), so a window where
//     nothing changes costs no frames and no wake-ups.
// While the window is hidden or minimised no frame is stepped or drawn and the time that
// passes is not counted; the loop wakes for events only.
//
// Runs that must repeat exactly (fixed steps, scripts, a frame budget) do not wait:
// waitWhenIdle off steps every pass, at the pace (0: as fast as possible).
//
// The frame itself is the caller's (StepFn): the same function serves a browser's loop,
// which calls it once per animation frame instead of waiting.
#include <cstdint>
#include <functional>

#include "engine/core/subsystem.h"

namespace engine {

class Engine;

// What the loop asks of the platform (SdlRuntime; a fake in tests).
class LoopPlatform {
public:
    virtual ~LoopPlatform() = default;
    // Monotonic seconds.
    virtual double now() const = 0;
    // Handles every pending event (input goes to the engine's Input). The number of events
    // handled, or -1 once the window has been closed.
    virtual int pumpEvents() = 0;
    // Hidden or minimised: nothing to draw.
    virtual bool paused() const = 0;
    // Blocks until an event is pending or `seconds` have passed (kNeverDue: until an event).
    virtual void waitForEvents(double seconds) = 0;
    virtual void sleep(double seconds) = 0;
    // Seconds until the platform has work of its own to do in pumpEvents (storing the
    // window's geometry once it has settled), else kNeverDue.
    virtual double secondsUntilPlatformDue() const { return kNeverDue; }
};

class FrameLoop {
public:
    struct Settings {
        bool waitWhenIdle = true;
        double frameSeconds = 1.0 / 60.0;  // the pace; 0 = none
        bool pauseWhenHidden = true;
    };
    // Runs one frame: `realSeconds` since the previous one's start, `idleSeconds` of them
    // slept because none was due (see Engine::step). False ends the loop.
    using StepFn = std::function<bool(double realSeconds, double idleSeconds)>;

    FrameLoop(Engine& engine, LoopPlatform& platform, Settings settings);

    // Until the window closes or `step` returns false.
    void run(const StepFn& step);
    // One pass: handles events, then steps a frame if one is due, else waits (for input or
    // the due time) without stepping. False once the loop should end.
    bool runOnce(const StepFn& step);

    std::uint64_t framesStepped() const { return frames_; }

private:
    Engine& engine_;
    LoopPlatform& platform_;
    Settings settings_;
    double lastStart_;           // platform time at the start of the last frame
    bool eventsPending_ = true;  // the first frame is always due
    bool slept_ = false;         // the loop waited for a due time since the last frame
    std::uint64_t frames_ = 0;
};

}  // namespace engine
