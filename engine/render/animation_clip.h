#pragma once
// AnimationClip: keyframed tracks that move, turn, scale and colour objects over time.
// Values between keys are interpolated linearly; before the first key a track holds its
// first value, after the last its last. A clip plays once (then holds its end) or loops.
//
// Clip files are JSON (see animation_clip_json.h for the format).
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/asset.h"

namespace engine {

enum class AnimatedProperty {
    LocalPosition,     // world units, x y z
    LocalEulerAngles,  // degrees, x y z (interpolated per angle, not along the shortest turn)
    LocalScale,        // x y z
    Color,             // r g b a of the first renderer's material colour
};

enum class AnimationWrap { Once, Loop };

struct AnimationKey {
    float time = 0;               // seconds from the clip's start
    glm::vec4 value{0, 0, 0, 0};  // x y z (w unused) or r g b a
};

struct AnimationTrack {
    std::string path;  // object relative to the animated one ("Body/Arm"); empty = itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // by ascending time

    // The track's value at `time` seconds (keys must not be empty).
    glm::vec4 sample(float time) const;
};

class AnimationClip : public Asset {
public:
    float length = 0;  // seconds
    AnimationWrap wrap = AnimationWrap::Once;
    std::vector<AnimationTrack> tracks;

    // The name Animation::play knows it by: name() when set, else the last part of path().
    // The view points into the asset's own name or path.
    std::string_view clipName() const;
};

}  // namespace engine
