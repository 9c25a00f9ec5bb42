#pragma once
// FadeInOutEffect: a self-destroying shade. On its first frame it places an instance of
// templateShade just behind itself (0.01 world units farther along z), fades the shade's
// opacity from fadedOutAlpha up to fadedInAlpha over fadeInSec, holds it for idleSec, fades
// it down over fadeOutSec, then destroys the shade (end of that frame) and its own object
// 0.1 s later. All times are seconds of scaled game time.
//
// The opacity is the alpha of the material colour of the shade's first renderer; its red,
// green and blue are kept. A fade time of 0 (or less) jumps straight to the phase's target
// alpha instead of dividing by it.
//
// Scene files: { "type": "FadeInOutEffect", "fadeInSec": 1, "idleSec": 1, "fadeOutSec": 1,
//                "fadedOutAlpha": 0, "fadedInAlpha": 1,
//                "templateShade": { "template": "Showcase/Templates/Shade" } }
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "src/framework/checked_component.h"

class FadeInOutEffect : public CheckedComponent {
    ENGINE_COMPONENT(FadeInOutEffect, CheckedComponent)
public:
    float fadeInSec = 1;
    float idleSec = 1;
    float fadeOutSec = 1;
    float fadedOutAlpha = 0;  // opacity when faded out, 0..1
    float fadedInAlpha = 1;   // opacity when faded in, 0..1
    engine::Ref<engine::Object> templateShade;

    // The instantiated shade, once the first frame has run (nullptr before and after).
    engine::Object* Shade() const { return shade.get(); }

protected:
    void OnAwake() override;
    void start() override;

private:
    engine::Routine FadeInOut();
    engine::Renderer* ShadeRenderer() const;
    // The shade's alpha; `fallback` when there is no shade renderer to read.
    float ShadeAlpha(float fallback) const;
    void SetShadeAlpha(float alpha);

    engine::Ref<engine::Object> shade;
};
