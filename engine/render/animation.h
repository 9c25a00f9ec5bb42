#pragma once
// Animation: plays named clips (AnimationClip assets) on its object and the objects below
// it. One clip plays at a time, advanced by scaled game time in this component's per-frame
// step; a clip that plays once holds its last values when it ends.
//
// Scene files: { "type": "Animation", "clips": [ { "asset": "Animations/Bounce" } ],
//                "playAutomatically": false }
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/animation_clip.h"

namespace engine {

class Animation : public Component {
    ENGINE_COMPONENT(Animation, Component)

public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;  // play the first clip at the first frame

    // Starts the clip of that name from its beginning, stopping any other, and applies its
    // first values at once. Playing the clip that plays already restarts it. False (logged)
    // when no clip has the name.
    bool play(std::string_view name);
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const { return playing_; }
    // Stops where it is; the values applied so far stay.
    void stop() { playing_ = false; }

    // The clip of that name among `clips`, or nullptr.
    AnimationClip* findClip(std::string_view name) const;
    // Seconds into the clip that plays (or played last).
    float time() const { return time_; }

protected:
    void start() override;
    void update() override;

private:
    void apply(const AnimationClip& clip, float seconds);

    std::shared_ptr<AnimationClip> current_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
