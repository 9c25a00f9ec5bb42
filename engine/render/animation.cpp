/*
 * Moves, turns, scales and colours an object and its descendants from keyframed clips. play()
 * makes a clip current, zeroes the time and writes the values at 0; start() may call it for the
 * first non-null clip. update() then adds the frame's delta time and hands the resulting moment to
 * apply(), which samples the tracks and writes the values to their targets. The state shared
 * between these steps is the current clip, its time and the playing flag.
 */
#include "engine/render/animation.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Animation)

void Animation::describe(ClassBuilder<Animation>& c) {
    c.builtIn();
    c.field("clips", &Animation::clips);
    c.field("playAutomatically", &Animation::playAutomatically);
    c.field("time", &Animation::time_).isPrivate();
    c.field("playing", &Animation::playing_).isPrivate();
}

AnimationClip* Animation::findClip(std::string_view name) const {
    for (const auto& clip : clips)
        if (clip && clip->clipName() == name) return clip.get();
    return nullptr;
}

bool Animation::play(std::string_view name) {
    for (const auto& clip : clips)
        if (clip && clip->clipName() == name) {
            // Sharing ownership keeps the clip alive even if it is taken out of `clips` while it
            // plays.
            current_ = clip;
            time_ = 0;
            playing_ = true;
            apply(*clip, 0);
            return true;
        }
    // A failed lookup changes no state, so a clip that was already playing goes on.
    log::error("Animation::play(): no clip named \"" + std::string(name) + "\" on object " +
               object().path());
    return false;
}

bool Animation::isPlaying(std::string_view name) const {
    return playing_ && current_ && current_->clipName() == name;
}

void Animation::start() {
    // A play() call made before this runs wins over the automatic one.
    if (!playAutomatically || playing_) return;
    for (const auto& clip : clips)
        if (clip) {
            play(clip->clipName());
            return;
        }
}

void Animation::update() {
    Engine* e = engine();
    if (!playing_ || !current_ || !e) return;
    e->requestFrame();  // a clip may hold still for a while and then move on
    time_ += e->time().deltaTime;
    const AnimationClip& clip = *current_;
    if (clip.wrap == AnimationWrap::Loop) {
        // Only the sampled moment wraps; time_ itself keeps growing. With length 0.5, a time_ of
        // 1.3 samples at 0.3. The length test keeps fmod from dividing by zero, which would give
        // NaN.
        apply(clip, clip.length > 0 ? std::fmod(time_, clip.length) : 0.0f);
    } else if (!(time_ < clip.length)) {  // a NaN length counts as over
        // Sampling at the length, not at the overshot time_, makes the end pose independent of the
        // frame rate.
        apply(clip, clip.length);
        playing_ = false;
    } else {
        apply(clip, time_);
    }
}

void Animation::apply(const AnimationClip& clip, float seconds) {
    for (const AnimationTrack& track : clip.tracks) {
        if (track.keys.empty()) continue;
        Object* target = track.path.empty() ? &object() : object().find(track.path);
        if (!target) continue;  // a missing child is skipped: the rest of the clip still plays
        const glm::vec4 v = track.sample(seconds);
        Transform& t = target->transform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                t.setLocalPosition(glm::vec3(v));
                break;
            case AnimatedProperty::LocalEulerAngles:
                t.setLocalEulerAngles(glm::vec3(v));
                break;
            case AnimatedProperty::LocalScale:
                t.setLocalScale(glm::vec3(v));
                break;
            case AnimatedProperty::Color:
                if (auto* r = target->getComponent<Renderer>())
                    r->material().color = Color::fromVec(v);
                break;
        }
    }
}

}  // namespace engine
