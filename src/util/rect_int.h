#pragma once
// RectInt: an integer rectangle given by its four edges. Nothing ties the edges to each
// other: a rectangle with left > right is stored as given.
#include <cstdint>

struct RectInt {
    RectInt(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
