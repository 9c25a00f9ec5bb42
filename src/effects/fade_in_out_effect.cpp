#include "src/effects/fade_in_out_effect.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

// a + (b - a) x f with f clamped to [0, 1]; exactly b once f reaches 1, so a fade always
// arrives at its target (a rounded a + (b - a) could stop short of it and never end).
float LerpClamped(float a, float b, float f) {
    if (!(f < 1.0f)) return b;
    return a + (b - a) * std::max(f, 0.0f);
}

// The fraction of a phase that `elapsed` seconds make; a phase of no length is over at once.
float PhaseFraction(double elapsed, float seconds) {
    if (!(seconds > 0.0f)) return 1.0f;
    return static_cast<float>(elapsed / static_cast<double>(seconds));
}

}  // namespace

ENGINE_DEFINE_COMPONENT(FadeInOutEffect)
void FadeInOutEffect::describe(engine::ClassBuilder<FadeInOutEffect>& c) {
    c.field("fadeInSec", &FadeInOutEffect::fadeInSec);
    c.field("idleSec", &FadeInOutEffect::idleSec);
    c.field("fadeOutSec", &FadeInOutEffect::fadeOutSec);
    c.field("fadedOutAlpha", &FadeInOutEffect::fadedOutAlpha).attr(markers<CanBeZero>());
    c.field("fadedInAlpha", &FadeInOutEffect::fadedInAlpha).attr(markers<CanBeZero>());
    c.field("templateShade", &FadeInOutEffect::templateShade);
    c.field("shade", &FadeInOutEffect::shade).isPrivate();
}

void FadeInOutEffect::OnAwake() {
    // Reported only; the effect still runs (both fade loops then end at once).
    if (!(fadedOutAlpha < fadedInAlpha)) engine::log::error("fadedOutAlpha must be < fadedInAlpha");
}

void FadeInOutEffect::start() {
    engine::Engine* e = engine();
    if (!e) return;
    if (templateShade != nullptr) {
        const glm::vec3 at = transform().position() + glm::vec3(0.0f, 0.0f, 0.01f);
        shade = &e->instantiate(*templateShade, at, glm::quat(1, 0, 0, 0));
        SetShadeAlpha(fadedOutAlpha);
    }
    startRoutine(FadeInOut());
}

engine::Renderer* FadeInOutEffect::ShadeRenderer() const {
    engine::Object* s = shade.get();
    return s ? s->getComponent<engine::Renderer>() : nullptr;
}

float FadeInOutEffect::ShadeAlpha(float fallback) const {
    const engine::Renderer* r = ShadeRenderer();
    return r ? r->material().color.a : fallback;
}

void FadeInOutEffect::SetShadeAlpha(float alpha) {
    if (engine::Renderer* r = ShadeRenderer()) r->material().color.a = alpha;
}

engine::Routine FadeInOutEffect::FadeInOut() {
    // Without a shade to read, each fade loop sees its target reached and ends at once.
    // Fade up, starting in this frame.
    double start = engine()->time().time;
    while (ShadeAlpha(fadedInAlpha) < fadedInAlpha) {
        SetShadeAlpha(LerpClamped(fadedOutAlpha, fadedInAlpha,
                                  PhaseFraction(engine()->time().time - start, fadeInSec)));
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{idleSec};
    // Fade down, starting in this frame.
    start = engine()->time().time;
    while (fadedOutAlpha < ShadeAlpha(fadedOutAlpha)) {
        SetShadeAlpha(LerpClamped(fadedInAlpha, fadedOutAlpha,
                                  PhaseFraction(engine()->time().time - start, fadeOutSec)));
        co_await engine::NextFrame{};
    }
    engine::Engine* e = engine();
    if (engine::Object* s = shade.get()) e->destroy(*s);
    e->destroy(object(), 0.1f);
}
