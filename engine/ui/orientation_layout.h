#pragma once
// OrientationLayout: gives its object's RectTransform one of two placements, chosen by the
// screen's shape: the landscape set while screen width / height >= landscapeAspect, the
// portrait set otherwise. Applied by the UISystem's layout every frame before anything else
// touches the rect, so turning a phone or resizing a window across the threshold moves the
// object in the same frame. The fields mean what RectTransform's do (canvas units, anchors
// and pivot as fractions); both sets start as RectTransform's defaults.
//
// A scene lays out the same objects two ways with it: e.g. a control panel that is a band
// across the top in portrait and a column at the left in landscape, with a VerticalLayoutGroup
// inside it either way.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"

namespace engine {

class OrientationLayout : public Component {
    ENGINE_COMPONENT(OrientationLayout, Component)
public:
    float landscapeAspect = 1.0f;

    glm::vec2 portraitAnchorMin{0.5f, 0.5f};
    glm::vec2 portraitAnchorMax{0.5f, 0.5f};
    glm::vec2 portraitPivot{0.5f, 0.5f};
    glm::vec2 portraitSizeDelta{100.0f, 100.0f};
    glm::vec2 portraitAnchoredPosition{0.0f, 0.0f};

    glm::vec2 landscapeAnchorMin{0.5f, 0.5f};
    glm::vec2 landscapeAnchorMax{0.5f, 0.5f};
    glm::vec2 landscapePivot{0.5f, 0.5f};
    glm::vec2 landscapeSizeDelta{100.0f, 100.0f};
    glm::vec2 landscapeAnchoredPosition{0.0f, 0.0f};

    // Whether a screen of `screenPixels` takes the landscape set.
    bool isLandscape(glm::vec2 screenPixels) const;
    // Copies the set for the UISystem's current screen into the RectTransform.
    void apply();
};

}  // namespace engine
