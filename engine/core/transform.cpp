/*
 * Converts between an object's stored local position, rotation and scale and their world values,
 * walking up the parent chain on every call. World values are not cached, so a moved parent shows
 * at the next read. The setters of world position and rotation store local values worked out from
 * the parent's current placement, so the parent must be placed first.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/object.h"

namespace engine {

Transform* Transform::parent() const {
    Object* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    // z first, then x, then y (as scene-authoring tools of this kind do).
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::toEuler(const glm::quat& q) {
    // Inverse of fromEuler: R = Ry * Rx * Rz.
    const glm::mat4 m = glm::mat4_cast(q);
    float x = 0, y = 0, z = 0;
    // The outputs follow the order in the function's name, so y is passed before x.
    glm::extractEulerAngleYXZ(m, y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // Brings each angle into [0, 360): -90 becomes 270. A tiny negative such as -0.000001 rounds
    // to exactly 360 when 360 is added, and the second test turns that into 0.
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0) d[i] += 360.0f;
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = fromEuler(degrees);
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const {
    const Transform* p = parent();
    return p ? p->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    // The object's own rotation and scale do not move its pivot, so the parent's matrix is enough.
    return p ? glm::vec3(p->worldMatrix() * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as 2. The parent
    // matrix must be invertible, so no scale up the chain may be zero.
    localPosition_ = p ? glm::vec3(glm::inverse(p->worldMatrix()) * glm::vec4(world, 1)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::rotateAround(const glm::vec3& worldAxis, float degrees) {
    // A zero axis has no direction, and normalizing it would put NaN into the rotation.
    if (glm::length(worldAxis) == 0.0f) return;
    // A world-space turn multiplies on the left; rotateLocal multiplies on the right.
    setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(worldAxis)) * rotation());
}

void Transform::rotateLocal(const glm::vec3& localAxis, float degrees) {
    if (glm::length(localAxis) == 0.0f) return;
    localRotation_ = glm::normalize(
        localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(localAxis)));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(worldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1));
}

}  // namespace engine
