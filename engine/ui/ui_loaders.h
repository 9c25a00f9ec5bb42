#pragma once
// Teaches the resource store to load Fonts from .ttf and .otf files. A file that does not
// look like a font is one error line from the store naming the path, and a null font: a
// Text with no font falls back to the UI's default font.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;
class ResourceStore;

void registerUiLoaders(ResourceStore& store);

// The file endings a Font loads from, in the order the store tries them.
const std::vector<std::string>& fontFileExtensions();

// The Font the store's loader makes of a file's `bytes` (taken, not copied), or nullptr
// with `error` saying why.
std::shared_ptr<Font> makeFont(std::vector<std::uint8_t> bytes, std::string& error);

}  // namespace engine
