#pragma once
// Subsystem: an engine service with a place in the frame (input, UI events, physics,
// rendering, audio). The engine calls the hooks of its subsystems in the order they were
// added; see engine.h for where each hook falls within a frame.
namespace engine {

class Engine;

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
};

}  // namespace engine
