#pragma once
// Breaks UTF-8 text into the lines a label shows: at every '\n', and between words where a
// line would grow wider than `maxWidth` pixels. A single word wider than that stays whole
// on its own line. maxWidth <= 0 breaks at '\n' only.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DeviceFont;

std::vector<std::string> wrapText(const DeviceFont& font, std::string_view text, int maxWidth);

}  // namespace engine
