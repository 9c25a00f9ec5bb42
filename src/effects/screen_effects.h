#pragma once
// ScreenEffects: two screen-level routines that other code (or a button) starts.
//   - StartFadeOutIn: a full-screen UI image fades to opaque in half a second of game time,
//     the callback runs (to switch content unseen), and it fades back in another half second;
//     the image's object is active only during the fade.
//   - StartCameraShake: the shaken object moves around its rest position by sums of sines for
//     shakeDuration seconds, then eases back to rest within 0.1 s and ends exactly there. Its
//     depth never changes.
// Each call starts an independent routine of this component; overlapping calls are allowed
// (a shake started during another takes the displaced position as its rest). The routines
// advance once per frame by the scaled frame time, so with game time stopped they hold.
//
// Scene files: { "type": "ScreenEffects", "fadeUI": { "ref": "FadeCanvas/Fade#Image" },
//                "shakeCamera": { "ref": "Main Camera" }, "shakeIntensity": 0.1,
//                "shakeDuration": 0.5 }
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/image.h"

class ScreenEffects : public engine::Component {
    ENGINE_COMPONENT(ScreenEffects, engine::Component)
public:
    // Starts the fade and returns at once. The callback may be empty.
    void StartFadeOutIn(std::function<void()> midFadeCallback = {});
    // Starts a shake with shakeIntensity and shakeDuration and returns at once.
    void StartCameraShake();

private:
    engine::Routine ScreenEffectFadeOutIn(std::function<void()> midFadeCallback);
    engine::Routine ScreenEffectShake(float intensity, float duration);
    void SetFadeAlpha(float alpha);
    float FrameSeconds() const;

    engine::Ref<engine::Image> fadeUI;        // its colour is the fade colour
    engine::Ref<engine::Object> shakeCamera;  // the object whose transform the shake moves
    float shakeIntensity = 0.1f;              // world units
    float shakeDuration = 0.5f;               // seconds of game time
};
