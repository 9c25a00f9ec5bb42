/*
 * Turns a list of keys into a value at a given moment, and derives the name a clip is looked up
 * by.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>

namespace engine {

glm::vec4 AnimationTrack::sample(float time) const {
    if (keys.empty()) return glm::vec4(0);
    // Written as a negation so that a NaN time also ends here. Past these two guards the search
    // below can return neither begin() nor end().
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key later than `time`; the one before it is at or before `time`.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    // Keys at 0 and 0.5 sampled at 0.2 give 0.4, so the result lies 40% of the way from prev to
    // next.
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

std::string_view AnimationClip::clipName() const {
    if (!name().empty()) return name();
    std::string_view base = path();
    if (const size_t slash = base.find_last_of('/'); slash != std::string_view::npos)
        base.remove_prefix(slash + 1);
    // "Animations/Bounce.json" gives "Bounce"; a leading dot is not taken for an extension.
    if (const size_t dot = base.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        base = base.substr(0, dot);
    return base;
}

}  // namespace engine
