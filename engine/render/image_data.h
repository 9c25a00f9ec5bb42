#pragma once
// Decoded pixels: 8 bits a channel, rows top to bottom, RGBA bytes unless a render device
// decoded them for drawing in its own order (RenderDevice::decodeTexture), which its
// createTexture then copies as they are.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

enum class PixelOrder : std::uint8_t {
    Rgba,    // bytes R, G, B, A
    Argb32,  // native 32-bit words 0xAARRGGBB (SDL's ARGB8888)
};

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, in `order`
    PixelOrder order = PixelOrder::Rgba;
    bool opaque = false;  // known to have no transparent pixel (false: not known)

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), inside the picture, as R, G, B, A whatever the order.
    std::array<std::uint8_t, 4> rgbaAt(int x, int y) const;
    // The magenta and black checker shown in place of a picture that could not be loaded.
    static ImageData placeholder(int size = 64, int cell = 8);
};

}  // namespace engine
