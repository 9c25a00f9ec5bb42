#include "src/effects/rotate.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

ENGINE_DEFINE_COMPONENT(Rotate)
void Rotate::describe(engine::ClassBuilder<Rotate>& c) {
    c.field("rotationSpeed", &Rotate::rotationSpeed);
    c.field("axis", &Rotate::axis);
    c.field("baseRotation", &Rotate::baseRotation).isPrivate();
}

void Rotate::onEnable() {
    baseRotation = transform().rotation();
    ApplyRotation();
}

void Rotate::update() {
    ApplyRotation();
}

void Rotate::ApplyRotation() {
    engine::Transform& t = transform();
    t.setRotation(baseRotation);
    const engine::Engine* e = engine();
    if (!e || !(glm::dot(axis, axis) > 0.0f)) return;  // no axis (zero or not a number)
    // The angle in double and reduced to one turn, so it stays exact over long runs.
    const double degrees = std::fmod(static_cast<double>(rotationSpeed) * e->time().time, 360.0);
    t.rotateAround(axis, static_cast<float>(degrees));
}
