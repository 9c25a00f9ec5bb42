/*
 * Turns presses into counters and log lines that a script can read back. Each update takes the
 * presses of the current frame and hands their screen positions to reportHitAt, which asks physics
 * for a collider at the matching world point. The counters are plain reflected fields, and nothing
 * here sets them back to zero.
 */
#include "engine/automation/script_probe.h"

#include "engine/automation/selectors.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ScriptProbe)

void ScriptProbe::describe(ClassBuilder<ScriptProbe>& c) {
    c.builtIn();
    c.field("reportHits", &ScriptProbe::reportHits);
    c.field("pings", &ScriptProbe::pings);
    c.field("hits", &ScriptProbe::hits);
    c.operation("Ping", &ScriptProbe::Ping);
}

void ScriptProbe::Ping() {
    ++pings;
    log::info("probe: ping " + object().name());
}

void ScriptProbe::update() {
    if (!reportHits) return;
    Engine* e = engine();
    const Input* input = e ? e->subsystem<Input>() : nullptr;
    if (!input) return;
    // Any touch, even one past its Began phase, keeps the mouse branch from running in that frame.
    if (input->touchCount() > 0) {
        for (const Touch& t : input->touches())
            if (t.phase == TouchPhase::Began) reportHitAt(t.position);
    } else if (input->mouseButtonDown(0)) {
        reportHitAt(input->mousePosition());
    }
}

void ScriptProbe::reportHitAt(glm::vec2 screenPoint) {
    // Dereferenced without a test, since update() gets here only after finding an Input through
    // the engine.
    Engine& e = *engine();
    Physics2D* physics = e.subsystem<Physics2D>();
    const Camera* camera = Camera::main(e);
    if (!physics || !camera) return;
    const glm::vec3 world = camera->screenToWorldPoint(glm::vec3(screenPoint, 0.0f));
    if (BoxCollider2D* hit = physics->OverlapPoint(glm::vec2(world))) {
        ++hits;
        log::info("probe: hit " + objectPath(hit->object()));
    }
}

}  // namespace engine
