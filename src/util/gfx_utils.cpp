/*
 * Tells where sprites are drawn and which of them lie under a screen point. The rectangle tests
 * measure through RectOfWorldBox and compare the results here or in MathUtils. The screen-point
 * queries go through CollidersAtTapPos instead, so they find a sprite by the 2D box collider on
 * its object and not by its rectangle. AreSpriteBoundsColliding works on the world boxes directly
 * and is the one test that also compares z.
 */
#include "src/util/gfx_utils.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "src/util/math_utils.h"

namespace {

// Drops z and keeps the box's x and y limits. The result is axis-aligned, so for a rotated sprite
// it also takes in corner areas the picture does not cover.
Rect RectOfWorldBox(const engine::SpriteRenderer& sprite) {
    const engine::Bounds box = sprite.worldBounds();
    return Rect::FromCorners(box.min.x, box.min.y, box.max.x, box.max.y);
}

// The four comparisons in order; a coordinate that is not a number fails its own.
bool IsPosInsideRect(glm::vec3 pos, Rect r) {
    return r.xMin <= pos.x && pos.x <= r.xMax && r.yMin <= pos.y && pos.y <= r.yMax;
}

// Every collider under the screen point, frontmost first; empty without physics.
std::vector<engine::BoxCollider2D*> CollidersAtTapPos(const engine::Camera& camera,
                                                      glm::vec3 tapPos) {
    // A camera without an engine, or an engine without 2D physics, gives an empty list, which the
    // callers report as no sprite under the point.
    engine::Engine* e = camera.engine();
    engine::Physics2D* physics = e ? e->subsystem<engine::Physics2D>() : nullptr;
    if (!physics) return {};
    const glm::vec3 world = camera.screenToWorldPoint(tapPos);
    return physics->OverlapPointAll(glm::vec2(world.x, world.y));
}

}  // namespace

Rect GFXUtils::GetSpriteBounds(const engine::SpriteRenderer& sprite) {
    return RectOfWorldBox(sprite);
}

// The Clipped tests below measure through this method, so a change here alters them and leaves the
// tests that use only GetSpriteBounds as they are.
Rect GFXUtils::GetClippedSpriteBounds(const engine::SpriteRenderer& sprite) {
    return RectOfWorldBox(sprite);
}

bool GFXUtils::IsPosInsideSpriteBounds(glm::vec3 pos, const engine::SpriteRenderer& sprite) {
    return IsPosInsideRect(pos, GetSpriteBounds(sprite));
}

bool GFXUtils::IsPosInsideClippedSpriteBounds(glm::vec3 pos, const engine::SpriteRenderer& sprite) {
    return IsPosInsideRect(pos, GetClippedSpriteBounds(sprite));
}

bool GFXUtils::AreSpriteBoundingRectsIntersecting(const engine::SpriteRenderer& sprite1,
                                                  const engine::SpriteRenderer& sprite2) {
    return MathUtils::AreRectsIntersecting(GetSpriteBounds(sprite1), GetSpriteBounds(sprite2));
}

bool GFXUtils::AreSpriteAndClippedSpriteBoundingRectsIntersecting(
    const engine::SpriteRenderer& sprite1, const engine::SpriteRenderer& sprite2) {
    return MathUtils::AreRectsIntersecting(GetSpriteBounds(sprite1),
                                           GetClippedSpriteBounds(sprite2));
}

bool GFXUtils::AreClippedSpriteBoundingRectsIntersecting(const engine::SpriteRenderer& sprite1,
                                                         const engine::SpriteRenderer& sprite2) {
    return MathUtils::AreRectsIntersecting(GetClippedSpriteBounds(sprite1),
                                           GetClippedSpriteBounds(sprite2));
}

engine::SpriteRenderer* GFXUtils::GetFrontmostSpriteAtTapPos(const engine::Camera& camera,
                                                             glm::vec3 tapPos) {
    const std::vector<engine::BoxCollider2D*> colliders = CollidersAtTapPos(camera, tapPos);
    return GetFrontmostSpriteFromColliders(colliders);
}

engine::SpriteRenderer* GFXUtils::GetFrontmostSpriteFromColliders(
    std::span<engine::BoxCollider2D* const> colliders) {
    engine::SpriteRenderer* best = nullptr;
    for (engine::BoxCollider2D* collider : colliders) {
        if (!collider) continue;
        auto* renderer = collider->object().getComponent<engine::SpriteRenderer>();
        if (!renderer) continue;
        // The first renderer is taken whatever its order, even a negative one. For orders -1, 5, 5
        // the second is returned: 5 beats -1, and the equal 5 does not replace it. With the
        // frontmost-first list of CollidersAtTapPos, a tie therefore goes to the one nearer the
        // front.
        if (!best || renderer->sortingOrder > best->sortingOrder) best = renderer;
    }
    return best;
}

std::vector<engine::SpriteRenderer*> GFXUtils::GetSpritesAtTapPos(const engine::Camera& camera,
                                                                  glm::vec3 tapPos) {
    std::vector<engine::SpriteRenderer*> sprites;
    // Duplicates are kept: an object with two colliders under the point appears twice.
    for (engine::BoxCollider2D* collider : CollidersAtTapPos(camera, tapPos))
        if (auto* renderer = collider->object().getComponent<engine::SpriteRenderer>())
            sprites.push_back(renderer);
    return sprites;
}

bool GFXUtils::AreSpriteBoundsColliding(const engine::SpriteRenderer& s1,
                                        const engine::SpriteRenderer& s2) {
    const engine::Bounds a = s1.worldBounds();
    const engine::Bounds b = s2.worldBounds();
    // A gap on one axis is enough to keep the boxes apart, so the first failing axis decides.
    // Ranges 0 to 2 and 2 to 4 touch and pass; 0 to 2 and 2.1 to 4 fail. Flat sprites at z 0 and z
    // 1 do not collide even where their rectangles overlap. The negated form makes a NaN limit
    // count as no collision.
    for (int axis = 0; axis < 3; ++axis)
        if (!(a.min[axis] <= b.max[axis] && a.max[axis] >= b.min[axis])) return false;
    return true;
}

engine::Color GFXUtils::ColorWithAlpha(engine::Color originalColor, float alpha) {
    // Replaces the old alpha, so repeated calls with the same value give the same colour.
    return {originalColor.r, originalColor.g, originalColor.b, alpha};
}

engine::Color GFXUtils::ColorWithMultAlpha(engine::Color originalColor, float multAlpha) {
    // Scales the alpha it is given: 0.5 times 0.5 gives 0.25. Feeding the result back in fades it
    // further each time, so a repeated fade to a fixed level must start from the original colour.
    return {originalColor.r, originalColor.g, originalColor.b, originalColor.a * multAlpha};
}
