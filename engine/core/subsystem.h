#pragma once
// Subsystem: an engine service with a place in the frame (input, UI events, physics,
// rendering, audio). The engine calls the hooks of its subsystems in the order they were
// added; see engine.h for where each hook falls within a frame.
#include <limits>

namespace engine {

class Engine;

// "No frame is due": only input or another part of the engine can wake the loop.
inline constexpr double kNeverDue = std::numeric_limits<double>::infinity();

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Before the first-frame and per-frame calls: poll input, dispatch UI events.
    virtual void beginFrame(Engine&) {}
    // After per-frame calls and routines: advance animations, particles.
    virtual void lateUpdate(Engine&) {}
    // Draw the frame (after lateUpdate, before end-of-frame destruction).
    virtual void render(Engine&) {}
    // After destruction and any scene load.
    virtual void endFrame(Engine&) {}
    // Right after a new scene's objects received their creation and enable calls.
    virtual void sceneLoaded(Engine&) {}
    // After a frame: how many real seconds after that frame's start this subsystem next
    // needs one (0: the next frame at once; kNeverDue: not until something else happens).
    // The loop of a window sleeps until the earliest such time of the whole engine.
    virtual double secondsUntilDue(const Engine&) const { return kNeverDue; }
};

}  // namespace engine
