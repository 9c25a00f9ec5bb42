/*
 * Answers a UI hit test by handing the Canvas on the same object to the UISystem; it keeps no
 * state, so both are looked up again on each cast and a missing one gives an empty result.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/engine.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(GraphicRaycaster)

void GraphicRaycaster::describe(ClassBuilder<GraphicRaycaster>& c) {
    c.builtIn();
}

std::vector<RaycastResult> GraphicRaycaster::raycastAll(glm::vec2 screenPoint) const {
    if (!isActiveAndEnabled()) return {};
    const Canvas* canvas = object().getComponent<Canvas>();
    Engine* e = engine();
    UISystem* ui = e ? e->subsystem<UISystem>() : nullptr;
    if (!canvas || !ui) return {};
    return ui->raycastAll(*canvas, screenPoint);
}

}  // namespace engine
