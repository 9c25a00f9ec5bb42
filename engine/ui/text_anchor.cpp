/*
 * Turns an anchor's position in a three by three grid into alignment fractions, and lists the
 * names paired with those same positions.
 */
#include "engine/ui/text_anchor.h"

namespace engine {

glm::vec2 anchorFraction(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    if (i < 0 || i > 8) return {0.0f, 1.0f};
    // MiddleRight is 5: 5 % 3 = 2 gives column 1.0, and 5 / 3 = 1 gives row 0.5.
    const float column = static_cast<float>(i % 3) * 0.5f;
    const float row = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {column, row};
}

std::vector<std::pair<std::string, int>> textAnchorNames() {
    return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
}

}  // namespace engine
