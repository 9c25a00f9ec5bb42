#pragma once
// Effect2D: a texture-frame animation on its object's first renderer. Each frame of texFrames
// shows for pauseBtwFrames seconds of scaled game time (at most one frame advances per
// displayed frame; an overshoot carries over); after `loops` passes (unless endlessLoop) the
// object is given back with SceneObjectsPool::FreeInstance, which deactivates a pooled
// instance and destroys any other.
//
// Enabling restarts at frame 0 but keeps the count of passes done: a pooled instance reused
// after it has completed its passes gives itself back at the end of its first pass.
//
// Scene files: { "type": "Effect2D", "pauseBtwFrames": 0.2, "loops": 3, "endlessLoop": false,
//                "texFrames": [ { "asset": "Showcase/Effects/Ring0" }, ... ] }
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "src/framework/checked_component.h"

class Effect2D : public CheckedComponent {
    ENGINE_COMPONENT(Effect2D, CheckedComponent)
public:
    float pauseBtwFrames = 0.2f;  // seconds each frame shows
    std::vector<std::shared_ptr<engine::Texture>> texFrames;
    int loops = 3;  // passes through the frames before the object is given back
    bool endlessLoop = false;

    int FrameIndex() const { return nFrame; }
    int LoopCounter() const { return nLoopCounter; }

protected:
    void onEnable() override;
    void update() override;

private:
    void ShowFrame(int index);

    int nFrame = 0;
    float fSecRemainTillNextFrame = 0;
    int nLoopCounter = 0;  // passes completed; reset only at construction
};
