#pragma once
// TextAnchor: where text sits inside its rect (and where a grid places its block of cells).
// Scene files name the values ("UpperLeft" ... "LowerRight").
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TextAnchor : std::int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// (x, y) fractions of the free space, y up: UpperLeft = (0, 1), MiddleCenter = (0.5, 0.5),
// LowerRight = (1, 0). Out-of-range values count as UpperLeft.
glm::vec2 anchorFraction(TextAnchor anchor);

// The names scene files use, for FieldBuilder::enumNames.
std::vector<std::pair<std::string, int>> textAnchorNames();

}  // namespace engine
