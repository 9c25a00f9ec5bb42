#pragma once
// GFXUtils: stateless geometry of drawn sprites in the 2D world: the rectangle a sprite
// covers, points inside it, overlaps of two such rectangles, the sprite under a screen
// point, overlaps of two sprites' 3D boxes, and two colour helpers.
//
// A sprite rectangle is the renderer's world box (its quad after the full world transform)
// projected on the XY plane, in world units; it is measured afresh at every call. Every
// rectangle test counts its edges as inside (MathUtils::AreRectsIntersecting). The
// "Clipped" members serve the pieces cut out of a picture, the others any sprite; both
// measure a sprite the same way and differ only in which argument they measure how.
//
// The rectangle, box and colour tests allocate nothing; the two screen-point queries ask
// the 2D physics for every collider under the point, into a new list.
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "src/util/rect.h"

namespace engine {
class BoxCollider2D;
class Camera;
class SpriteRenderer;
}  // namespace engine

class GFXUtils {
public:
    GFXUtils() = delete;

    // The sprite rectangle of `sprite` (world units).
    static Rect GetSpriteBounds(const engine::SpriteRenderer& sprite);
    static Rect GetClippedSpriteBounds(const engine::SpriteRenderer& sprite);

    // Whether (pos.x, pos.y) lies in the sprite rectangle, edges included; pos.z is ignored
    // and a coordinate that is not a number lies outside.
    static bool IsPosInsideSpriteBounds(glm::vec3 pos, const engine::SpriteRenderer& sprite);
    static bool IsPosInsideClippedSpriteBounds(glm::vec3 pos, const engine::SpriteRenderer& sprite);

    // Whether the two rectangles overlap or touch. The first argument's rectangle is r1.
    static bool AreSpriteBoundingRectsIntersecting(const engine::SpriteRenderer& sprite1,
                                                   const engine::SpriteRenderer& sprite2);
    // sprite1 measured as any sprite, sprite2 as a piece.
    static bool AreSpriteAndClippedSpriteBoundingRectsIntersecting(
        const engine::SpriteRenderer& sprite1, const engine::SpriteRenderer& sprite2);
    static bool AreClippedSpriteBoundingRectsIntersecting(const engine::SpriteRenderer& sprite1,
                                                          const engine::SpriteRenderer& sprite2);

    // The frontmost sprite under a screen point (pixels, y up; its z passes through the
    // camera's conversion unchanged), or nullptr: see GetFrontmostSpriteFromColliders.
    static engine::SpriteRenderer* GetFrontmostSpriteAtTapPos(const engine::Camera& camera,
                                                              glm::vec3 tapPos);
    // Walks the colliders in order and keeps the sprite renderer on each collider's own
    // object (children are not searched) whose sorting order is strictly higher than the
    // best so far; ties keep the earlier collider. Depth is not compared. nullptr when no
    // collider carries a renderer (null entries are passed over).
    static engine::SpriteRenderer* GetFrontmostSpriteFromColliders(
        std::span<engine::BoxCollider2D* const> colliders);
    // The sprite renderers on the objects of every collider under the screen point, in the
    // physics query's order (frontmost first); empty when there is none.
    static std::vector<engine::SpriteRenderer*> GetSpritesAtTapPos(const engine::Camera& camera,
                                                                   glm::vec3 tapPos);

    // Whether the two world boxes meet on each of x, y and z, touching faces included.
    static bool AreSpriteBoundsColliding(const engine::SpriteRenderer& s1,
                                         const engine::SpriteRenderer& s2);

    // r, g and b of the colour with `alpha` as its alpha; not clamped.
    static engine::Color ColorWithAlpha(engine::Color originalColor, float alpha);
    // r, g and b of the colour with its alpha times `multAlpha`; not clamped.
    static engine::Color ColorWithMultAlpha(engine::Color originalColor, float multAlpha);
};
