#pragma once
// Canvas: the root of a screen-space UI overlay. Its UI objects (the descendants of its
// object, down to any object that carries a Canvas of its own) are laid out in canvas units
// and drawn on top of the world, in ascending sortingOrder.
//
// Scaling: the canvas covers the whole screen. One canvas unit is scaleFactor() screen
// pixels, by scaleMode:
//   MatchWidthOrHeight (the default):
//     scaleFactor = exp(lerp(log(screenW / refW), log(screenH / refH), matchWidthOrHeight))
//     so a layout authored for referenceResolution keeps its proportions on any screen
//     (match 0: follow the width, 1: follow the height);
//   ShortSide:
//     scaleFactor = min(screenW, screenH) / min(refW, refH)
//     the screen's short side always spans as many canvas units as the reference's, in
//     portrait and landscape alike: a button 130 units high on a 1080-unit short side is
//     12 % of the short side on every screen, and the long side gets what is left.
// A reference size with a component that is not positive, or an unknown screen size, gives
// a constant scale of 1. Screen pixels are the window's drawable pixels, so a high-DPI
// window (more drawable pixels than window points) keeps the same proportions.
//
// An enabled canvas registers itself with the engine's UISystem, which draws it and sends
// it pointer events; the canvas object's own RectTransform, if any, is ignored. A canvas
// below another canvas is a full-screen root of its own: the outer canvas neither draws
// nor hit-tests the inner one's objects.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class UISystem;

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas, Component)
public:
    enum class ScaleMode : std::int32_t { MatchWidthOrHeight, ShortSide };

    // Canvas units of the layout's authored screen (portrait phone by default).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    // 0 = scale with the width, 1 = with the height, between = geometric blend. Clamped.
    float matchWidthOrHeight = 0.0f;
    // Canvases draw in ascending order; equal orders draw in the order they were enabled.
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen of `screenPixels`.
    float scaleFactorFor(glm::vec2 screenPixels) const;
    // The canvas rect (origin 0, y up) in canvas units on a screen of `screenPixels`.
    UIRect rectFor(glm::vec2 screenPixels) const;

    // The same for the engine's current screen size (UISystem::screenSize()); a canvas
    // outside a live engine sees an unknown screen: scale 1, empty rect.
    float scaleFactor() const;
    UIRect rect() const;
    glm::vec2 screenSize() const;

    // The UISystem of the canvas's engine, or nullptr.
    UISystem* uiSystem() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool warnedNoSystem_ = false;
};

}  // namespace engine
