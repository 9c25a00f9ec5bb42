#pragma once
// SafeArea: makes its RectTransform cover the part of the screen that content may use: the
// screen less the safe-area insets (UISystem::safeAreaInsets: notch, rounded corners, set by
// the platform or --safe-area), and, with avoidBanner, less the advert banner's band at the
// bottom (UISystem::bannerHeight, known from the first frame, before the banner arrives, so
// nothing moves when it does). Put it on a child of the canvas and build the scene's layout
// inside it; a canvas's other children still cover the whole screen (backgrounds).
//
// Each of left / top / right / bottom can be turned off to let the rect reach that screen
// edge (a background bar under the notch). The rect is set by the UISystem's layout every
// frame, before the object's children, so a new screen size, new insets or a banner size
// show in the same frame. The anchors become (0, 0) to (1, 1) of the parent; the pivot stays.
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class SafeArea : public Component {
    ENGINE_COMPONENT(SafeArea, Component)
public:
    bool avoidBanner = true;
    bool left = true;
    bool top = true;
    bool right = true;
    bool bottom = true;

    // The rect to cover, in canvas units of `canvas` (origin at the canvas's bottom-left),
    // for the UISystem's current screen, insets and banner.
    UIRect safeCanvasRect() const;
    // Sets the RectTransform so that, inside `parentRect` (canvas units), it covers
    // safeCanvasRect().
    void apply(const UIRect& parentRect);
};

}  // namespace engine
