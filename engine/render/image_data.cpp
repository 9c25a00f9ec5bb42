#include "engine/render/image_data.h"

#include <cstddef>
#include <cstring>

namespace engine {

ImageData ImageData::placeholder(int size, int cell) {
    ImageData img;
    img.width = img.height = size;
    img.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With cells of 8, pixel (0, 0) is magenta, (8, 0) is black and (8, 8) is magenta
            // again.
            const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return img;
}

std::array<std::uint8_t, 4> ImageData::rgbaAt(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    if (order == PixelOrder::Rgba) return {p[0], p[1], p[2], p[3]};
    std::uint32_t argb;
    // Reading the whole word in native order makes the shifts below right on any endianness:
    // 0xFF112233 gives 0x11, 0x22, 0x33, 0xFF.
    std::memcpy(&argb, p, 4);
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

}  // namespace engine
