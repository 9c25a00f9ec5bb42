#pragma once
// Natural name order, as people count: runs of digits compare by their number, so "2" comes
// before "10" and "a2" before "a10". Letters compare without regard to case. Names that only
// differ in leading zeros or case still get a fixed order (fewer zeros first, then plain byte
// order), so sorting with naturalLess is a strict weak order and gives the same result every run.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Negative when a sorts before b, zero when they are the same text, positive otherwise.
int naturalCompare(std::string_view a, std::string_view b);

inline bool naturalLess(std::string_view a, std::string_view b) {
    return naturalCompare(a, b) < 0;
}

void sortNatural(std::vector<std::string>& names);

}  // namespace engine
