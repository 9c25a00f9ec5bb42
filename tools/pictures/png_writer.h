// A small PNG encoder for opaque 8-bit RGB pictures (zlib at a fast level:
// the build writes many large pictures and speed matters more than size).
#pragma once

#include <string>

#include "image.h"

namespace pictures {

// Writes the image as an RGB PNG; throws std::runtime_error naming the path on failure.
void WritePng(const Image& image, const std::string& path);

}  // namespace pictures
