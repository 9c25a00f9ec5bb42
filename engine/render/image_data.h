#pragma once
// Decoded pixels: RGBA, 8 bits a channel, rows top to bottom.
#include <cstdint>
#include <vector>

namespace engine {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // The magenta and black checker shown in place of a picture that could not be loaded.
    static ImageData placeholder(int size = 64, int cell = 8);
};

}  // namespace engine
