#pragma once
// Transform: the placement of a scene object relative to its parent.
// Positions are in world units, rotations are quaternions (Euler angles in degrees where
// named so), scale is a factor per axis. The world matrix is parent world * T * R * S.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& object() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    void setLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }
    // Local rotation as Euler angles in degrees (x, y, z), applied z, then x, then y.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;  // world rotation in degrees
    // The product of the scales up the chain (exact without rotated non-uniform parents).
    glm::vec3 lossyScale() const;

    // Turns by `degrees` about `axis` given in world space, around the object's own pivot.
    void rotateAround(const glm::vec3& worldAxis, float degrees);
    // Turns by `degrees` about `axis` given in the object's local space.
    void rotateLocal(const glm::vec3& localAxis, float degrees);
    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

    // Euler-degree helpers (x, y, z).
    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

private:
    Object& owner_;
    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
};

}  // namespace engine
