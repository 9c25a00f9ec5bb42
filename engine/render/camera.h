#pragma once
// Camera: an orthographic camera. It sits at its object's world position and looks along its
// object's +z (an unrotated camera looks along world +z, so larger z is farther); its view
// is 2 x viewHalfHeight() world units tall and aspect() times as wide.
//
// Screen points are pixels of the output with the origin at the bottom-left and y up (as
// touch positions are); their z is a distance along the view from the camera, world units.
//
// Lens shift: the point the camera looks at is drawn lensShift x the output's size away
// from the output's centre (x right, y up), so a layout can put a world field in the middle
// of a part of the screen (the room between a top bar and an advert) while the camera's
// object, and whatever hangs below it, stays where it is.
//
// Scene files: { "type": "Camera", "orthographicSize": 2.4,
//                "backgroundColor": [0, 0, 0, 1], "fitWidth": 2.2 }
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)

public:
    float orthographicSize = 5.0f;  // half the view height, world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // World width that must always be visible, centred (0 = no such need). When the output
    // is too narrow for it at orthographicSize, the view grows taller instead, so a field
    // of that width stays whole on any window shape.
    float fitWidth = 0.0f;
    // Fractions of the output's width and height; (0, 0) centres the view.
    glm::vec2 lensShift{0.0f, 0.0f};

    // Half the height shown, world units: orthographicSize, raised as fitWidth needs.
    float viewHalfHeight() const;
    // Output width over height.
    float aspect() const;
    // World units per output pixel at the current output size (0 when nothing is shown).
    float worldUnitsPerPixel() const;
    // Size in pixels of what the camera draws into: the render system's output, or the size
    // given to setPixelSize when the engine has no render system.
    glm::ivec2 pixelSize() const;
    int pixelWidth() const { return pixelSize().x; }
    int pixelHeight() const { return pixelSize().y; }
    void setPixelSize(glm::ivec2 size) { fallbackPixelSize_ = size; }

    // World -> camera space (x right, y up, z along the view), from the object's world
    // position and rotation (scale is ignored).
    glm::mat4 viewMatrix() const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;

    // The first enabled camera on an active object of the live scenes (loaded scene first,
    // parents before children), or nullptr.
    static Camera* main(Engine& engine);

private:
    glm::mat4 cameraToWorld() const;

    glm::ivec2 fallbackPixelSize_{540, 960};
};

}  // namespace engine
