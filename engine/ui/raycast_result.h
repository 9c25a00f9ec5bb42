#pragma once
// One UI element under a screen point, as the UI hit test reports it.
#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class Graphic;
class Object;

struct RaycastResult {
    Graphic* graphic = nullptr;  // the element hit (an Image or a Text)
    Object* object = nullptr;    // its scene object
    const Canvas* canvas = nullptr;
    glm::vec2 screenPosition{0, 0};  // the point tested, pixels y up
};

}  // namespace engine
