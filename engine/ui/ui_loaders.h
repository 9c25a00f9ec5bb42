#pragma once
// Teaches the resource store to load Fonts from .ttf and .otf files. A file that does not
// look like a font is one error line from the store naming the path, and a null font: a
// Text with no font falls back to the UI's default font.
namespace engine {

class ResourceStore;

void registerUiLoaders(ResourceStore& store);

}  // namespace engine
