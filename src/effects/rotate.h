#pragma once
// Rotate: spins its object about a world-space axis as a function of the total game time:
// every frame the rotation is the one found when the component was last enabled, turned by
// rotationSpeed x game time degrees. All Rotate components with the same speed therefore turn
// in step, whenever they were enabled.
//
// Scene files: { "type": "Rotate", "rotationSpeed": 50, "axis": [0, 1, 0] }
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "src/framework/checked_component.h"

class Rotate : public CheckedComponent {
    ENGINE_COMPONENT(Rotate, CheckedComponent)
public:
    float rotationSpeed = 50;  // degrees per second of game time
    glm::vec3 axis{0, 1, 0};   // world space; a zero axis turns nothing

protected:
    void onEnable() override;
    void update() override;

private:
    void ApplyRotation();

    glm::quat baseRotation{1, 0, 0, 0};  // world rotation when last enabled
};
