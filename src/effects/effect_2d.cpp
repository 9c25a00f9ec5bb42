/*
 * Counts down the current picture's time in update, swaps the texture when it runs out and gives
 * the object back after the last pass.
 */
#include "src/effects/effect_2d.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "src/framework/scene_objects_pool.h"

ENGINE_DEFINE_COMPONENT(Effect2D)
void Effect2D::describe(engine::ClassBuilder<Effect2D>& c) {
    c.field("pauseBtwFrames", &Effect2D::pauseBtwFrames);
    c.field("texFrames", &Effect2D::texFrames);
    c.field("loops", &Effect2D::loops);
    c.field("endlessLoop", &Effect2D::endlessLoop);
    c.field("nFrame", &Effect2D::nFrame).isPrivate();
    c.field("fSecRemainTillNextFrame", &Effect2D::fSecRemainTillNextFrame).isPrivate();
    c.field("nLoopCounter", &Effect2D::nLoopCounter).isPrivate();
}

void Effect2D::onEnable() {
    nFrame = 0;
    fSecRemainTillNextFrame = pauseBtwFrames;
    ShowFrame(0);
}

void Effect2D::update() {
    engine::Engine* e = engine();
    if (e) e->requestFrame();  // the next picture is due even while this one stays
    fSecRemainTillNextFrame -= e ? e->time().deltaTime : 0.0f;
    if (fSecRemainTillNextFrame > 0) return;
    // Adding instead of assigning keeps the rhythm: with a pause of 0.2 and a remainder of -0.05,
    // the next picture waits 0.15.
    fSecRemainTillNextFrame += pauseBtwFrames;
    ++nFrame;
    if (nFrame >= static_cast<int>(texFrames.size())) {
        // Passes are counted only while endlessLoop is off, as the test stops early otherwise.
        // With loops at 3 the third wrap gives the object back; 1, 0 or less all end after one
        // pass.
        if (!endlessLoop && ++nLoopCounter >= loops) {
            SceneObjectsPool::FreeInstance(object());
            return;
        }
        nFrame = 0;
    }
    ShowFrame(nFrame);
}

void Effect2D::ShowFrame(int index) {
    // No frames (reported by validation): nothing to show, the passes still run out.
    if (index < 0 || index >= static_cast<int>(texFrames.size())) return;
    if (auto* r = object().getComponent<engine::Renderer>())
        r->material().mainTexture = texFrames[index];
}
