/*
 * Computes the world box around an object by walking its child tree depth first and widening a
 * single box passed by reference.
 */
#include "src/framework/scene_object_utils.h"

#include <glm/common.hpp>

#include "engine/render/renderer.h"

engine::Bounds SceneObjectUtils::GetBoundsOfObjectWithItsChildren(const engine::Object& object) {
    engine::Bounds box;
    if (const auto* r = object.getComponent<engine::Renderer>())
        box = r->worldBounds();
    else
        box = engine::Bounds::at(object.transform().position());
    AddChildrenToBounds(box, object);
    return box;
}

void SceneObjectUtils::AddChildrenToBounds(engine::Bounds& box, const engine::Object& object) {
    for (auto& child : object.children()) {
        if (const auto* r = child->getComponent<engine::Renderer>()) {
            const engine::Bounds b = r->worldBounds();
            box.min = glm::min(box.min, b.min);
            box.max = glm::max(box.max, b.max);
        }
        // This sits outside the renderer test, so a child that draws nothing still leads the walk
        // on to its own children.
        AddChildrenToBounds(box, *child);
    }
}
