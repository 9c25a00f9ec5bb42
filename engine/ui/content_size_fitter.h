#pragma once
// ContentSizeFitter: sizes its own RectTransform to what the layout group or grid on the
// same object needs (layoutSizes in layout_element.h), per axis: Unconstrained leaves the
// axis alone, MinSize and PreferredSize set the rect to that size. The pivot stays put, so
// a rect pivoted at its top grows downwards.
//
// Typical use: the content of a ScrollRect, a grid whose height follows its cells. Applied
// by the UISystem's layout before the object's own layout and children, width first (a
// grid's height depends on its width).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class ContentSizeFitter : public Component {
    ENGINE_COMPONENT(ContentSizeFitter, Component)
public:
    enum class FitMode : std::int32_t { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Resizes the object's RectTransform inside a parent rect of `parentSize` canvas units.
    void fit(glm::vec2 parentSize);
};

}  // namespace engine
