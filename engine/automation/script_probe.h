#pragma once
// ScriptProbe: a small engine component that makes input visible to scripts and tests, for
// scenes that have no game components of their own (the end-to-end tests of the engine).
//
//   - Ping (a named operation, e.g. a Button's onClick binding): adds one to `pings` and
//     logs "probe: ping <object name>".
//   - With reportHits on, every frame it looks at the presses of that frame (each finger
//     that began; in a frame without touches, the primary mouse button going down), finds
//     the frontmost 2D collider under each through the main camera and Physics2D, adds one
//     to `hits` and logs "probe: hit <object path>" (objectPath, selectors.h). A press over
//     no collider logs nothing. Without an Input, a main camera or Physics2D it does nothing.
//
// Scene files: { "type": "ScriptProbe", "reportHits": true }
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"

namespace engine {

class ScriptProbe : public Component {
    ENGINE_COMPONENT(ScriptProbe, Component)
public:
    bool reportHits = false;
    int pings = 0;
    int hits = 0;

    void Ping();

protected:
    void update() override;

private:
    void reportHitAt(glm::vec2 screenPoint);
};

}  // namespace engine
