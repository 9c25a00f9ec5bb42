/*
 * Encodes an image as a PNG in memory and writes it to disk in one go. WritePng rounds the pixels
 * to bytes, filters each scanline, compresses them together with zlib and wraps the result in
 * chunks built by PutChunk. Compression and file errors are thrown with the path in the message.
 */
#include "png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace pictures {

namespace {

// PNG stores integers with the high byte first, whatever the machine's own order: 1024 becomes 0,
// 0, 4, 0.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void PutChunk(std::vector<unsigned char>& out, const char type[4],
              const std::vector<unsigned char>& data) {
    // The length counts the data alone, while the checksum covers type and data; start is
    // therefore taken after the length. An empty chunk still gets a checksum over its four type
    // bytes.
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

void WritePng(const Image& image, const std::string& path) {
    const int w = image.Width();
    const int h = image.Height();
    // Scanlines with the "Sub" filter: each byte minus the same channel of the pixel to its left.
    std::vector<unsigned char> raw(static_cast<size_t>(h) * (1 + static_cast<size_t>(w) * 3));
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Colour c = image.At(x, y);
            row[x * 3] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255.0));
            row[x * 3 + 1] =
                static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255.0));
            row[x * 3 + 2] =
                static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255.0));
        }
        unsigned char* dst = raw.data() + static_cast<size_t>(y) * (1 + static_cast<size_t>(w) * 3);
        // Every scanline starts with a byte naming its filter; 1 is Sub.
        dst[0] = 1;
        for (size_t i = 0; i < row.size(); ++i) {
            // The subtraction uses the unfiltered bytes in row and wraps modulo 256: 10 after 20
            // is stored as 246. The first pixel has no left neighbour and counts it as 0.
            dst[1 + i] = static_cast<unsigned char>(row[i] - (i >= 3 ? row[i - 3] : 0));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 3) !=
        Z_OK) {
        throw std::runtime_error("cannot compress PNG data for '" + path + "'");
    }
    // compress2 replaced the worst-case size with the real one, so the unused tail is cut off
    // before it reaches the chunk.
    packed.resize(packedSize);

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(),
                  {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, standard filters, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    out.close();
    // Testing after close catches a failed open, a short write and a failed final flush with one
    // check.
    if (!out) {
        throw std::runtime_error("cannot write PNG '" + path + "'");
    }
}

}  // namespace pictures
