#pragma once
// Rect: an axis-aligned rectangle on the XY plane in world units, kept as its four edges.
// Wherever rectangles are compared (MathUtils::AreRectsIntersecting, the sprite hit tests)
// the edges count as inside.

struct Rect {
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;

    // The rectangle with its bottom-left corner at (x, y): the far edges are x + width and
    // y + height, computed exactly so.
    static constexpr Rect FromPositionAndSize(float x, float y, float width, float height) {
        return Rect{x, y, x + width, y + height};
    }

    // The smallest rectangle that holds two corners given in any order: x and y are the
    // smaller coordinates, width and height the differences to the larger ones.
    static constexpr Rect FromCorners(float ax, float ay, float bx, float by) {
        const float x = ax < bx ? ax : bx;
        const float y = ay < by ? ay : by;
        const float width = (ax > bx ? ax : bx) - x;
        const float height = (ay > by ? ay : by) - y;
        return FromPositionAndSize(x, y, width, height);
    }

    constexpr float Width() const { return xMax - xMin; }
    constexpr float Height() const { return yMax - yMin; }
};
