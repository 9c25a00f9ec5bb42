#pragma once
// GraphicRaycaster: the UI hit test of one canvas, as a component placed next to the Canvas
// on its object. Scene code that asks "is this screen point over the UI?" casts with it.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class GraphicRaycaster : public Component {
    ENGINE_COMPONENT(GraphicRaycaster, Component)
public:
    // Every raycast target of the Canvas on this object under `screenPoint` (pixels, y up),
    // topmost (last drawn) first. Empty while this raycaster is disabled or inactive, when
    // its object has no Canvas, or outside a live engine with a UISystem.
    std::vector<RaycastResult> raycastAll(glm::vec2 screenPoint) const;
};

}  // namespace engine
