/*
 * Runs the fade and the shake as coroutines that suspend at NextFrame, so each call keeps its own
 * timer and overlapping calls share only the component's references. Those references are tested
 * again after a wait, because the object behind them can go away between two frames. FrameSeconds
 * supplies the time step of both routines, and SetFadeAlpha carries the fade's progress to the
 * image.
 */
#include "src/effects/screen_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

}  // namespace

ENGINE_DEFINE_COMPONENT(ScreenEffects)
void ScreenEffects::describe(engine::ClassBuilder<ScreenEffects>& c) {
    c.field("fadeUI", &ScreenEffects::fadeUI).isPrivate().storedNonPublic();
    c.field("shakeCamera", &ScreenEffects::shakeCamera).isPrivate().storedNonPublic();
    c.field("shakeIntensity", &ScreenEffects::shakeIntensity).isPrivate().storedNonPublic();
    c.field("shakeDuration", &ScreenEffects::shakeDuration).isPrivate().storedNonPublic();
    // A default argument is not part of a member pointer's type, so a lambda makes the call
    // without arguments; a fade started this way has no callback.
    c.operation("StartFadeOutIn", [](engine::Component& self) {
        static_cast<ScreenEffects&>(self).StartFadeOutIn();
    });
    c.operation("StartCameraShake", &ScreenEffects::StartCameraShake);
}

void ScreenEffects::StartFadeOutIn(std::function<void()> midFadeCallback) {
    startRoutine(ScreenEffectFadeOutIn(std::move(midFadeCallback)));
}

void ScreenEffects::StartCameraShake() {
    startRoutine(ScreenEffectShake(shakeIntensity, shakeDuration));
}

float ScreenEffects::FrameSeconds() const {
    const engine::Engine* e = engine();
    return e ? e->time().deltaTime : 0.0f;
}

// Changes only the alpha, so the image keeps its colour. With no image the fade still runs its
// full time and still calls the callback.
void ScreenEffects::SetFadeAlpha(float alpha) {
    if (fadeUI == nullptr) return;
    fadeUI->color.a = alpha;
}

engine::Routine ScreenEffects::ScreenEffectFadeOutIn(std::function<void()> midFadeCallback) {
    float timer = 0;
    float t = 0;
    if (fadeUI != nullptr) fadeUI->object().setActive(true);
    // Cover: the first frame writes alpha 0, the last one alpha 1.
    while (t < 1) {
        // Twice the timer reaches 1 after 0.5 s. With frames of 0.125 s the alphas written are 0,
        // 0.25, 0.5, 0.75 and 1.
        t = Clamp01(2 * timer);
        SetFadeAlpha(t);
        timer += FrameSeconds();
        co_await engine::NextFrame{};
    }
    // Reached one wait after alpha 1 was written, so the content does not change in the same step
    // that completes the cover.
    if (midFadeCallback) midFadeCallback();
    timer = 0;
    t = 0;
    // Uncover: the first frame still writes alpha 1, the last one alpha 0.
    do {
        t = Clamp01(2 * timer);
        SetFadeAlpha(1 - t);
        timer += FrameSeconds();
        co_await engine::NextFrame{};
    } while (t < 1);
    if (fadeUI != nullptr) fadeUI->object().setActive(false);
}

// Intensity and duration are copies, so changing the fields does not affect a shake already
// running.
engine::Routine ScreenEffects::ScreenEffectShake(float intensity, float duration) {
    if (shakeCamera == nullptr) co_return;
    float timer = 0;
    // Offsets are added to this saved position and not to the current one, so they do not add up
    // from frame to frame.
    const glm::vec3 rest = shakeCamera->transform().position();
    while (timer < duration) {
        if (shakeCamera == nullptr) co_return;
        // Dividing the three sines by 3 keeps the offset within the intensity on each axis: at 0.1
        // it stays between -0.1 and 0.1. At timer 0 it is 0, so the shake starts without a jump.
        const float x =
            intensity *
            (std::sin(50.0f * timer) + std::sin(30.0f * timer) + std::sin(15.0f * timer)) / 3.0f;
        const float y =
            intensity *
            (std::sin(45.0f * timer) + std::sin(35.0f * timer) + std::sin(8.0f * timer)) / 3.0f;
        shakeCamera->transform().setPosition(rest + glm::vec3(x, y, 0.0f));
        timer += FrameSeconds();
        co_await engine::NextFrame{};
    }
    // Back to rest within 0.1 s; the first return frame leaves the position as it is.
    timer = 0;
    while (timer < 0.1f) {
        if (shakeCamera == nullptr) co_return;
        engine::Transform& t = shakeCamera->transform();
        const glm::vec3 current = t.position();
        // The fraction applies to the distance still left, so the steps compound: at 0.025, 0.05
        // and 0.075 s it is 0.25, 0.5 and 0.75, which leaves 75%, 37.5% and about 9.4% of the
        // offset.
        t.setPosition(current + (rest - current) * Clamp01(timer / 0.1f));
        timer += FrameSeconds();
        co_await engine::NextFrame{};
    }
    if (shakeCamera == nullptr) co_return;
    // The loop can end before a fraction of 1 was applied, so the exact position is written here.
    shakeCamera->transform().setPosition(rest);
}
