/*
 * Holds pixels as interleaved float RGB, row by row, so the blur and sampling code can work
 * without rounding to bytes. Reads through At repeat the border pixel outside the image, and
 * Sample, Downscaled and GradientField::Of build on that. Surfaces become floats in FromSurface
 * and are clamped and rounded back to 8 bits in ToSurface. GradientField::Of blurs a copy first,
 * then stores brightness differences that GradientField::At looks up.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {

Image::Image(int w, int h, Colour fill)
    : width(w), height(h), data(static_cast<size_t>(w) * h * 3) {
    for (size_t i = 0; i < data.size(); i += 3) {
        data[i] = static_cast<float>(fill.r);
        data[i + 1] = static_cast<float>(fill.g);
        data[i + 2] = static_cast<float>(fill.b);
    }
}

Colour Image::At(int x, int y) const {
    // Clamping needs an image at least one pixel wide and high, because the upper bound would
    // otherwise fall below zero.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {data[i], data[i + 1], data[i + 2]};
}

void Image::Set(int x, int y, Colour c) {
    // Writes outside the image are dropped, unlike reads, which clamp. Channel values are stored
    // as given, even outside 0..1.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    data[i] = static_cast<float>(c.r);
    data[i + 1] = static_cast<float>(c.g);
    data[i + 2] = static_cast<float>(c.b);
}

Colour Image::Sample(double x, double y) const {
    // Pixel centres sit at +0.5, so x = 2.25 gives fx = 1.75, x0 = 1 and tx = 0.75: a quarter of
    // pixel 1 and three quarters of pixel 2.
    double fx = x - 0.5;
    double fy = y - 0.5;
    // floor, not a plain cast, keeps tx in 0..1 left of the first centre: x = 0.2 gives x0 = -1
    // and tx = 0.7, where truncation would give a negative weight.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0;
    double ty = fy - y0;
    Colour top = Mix(At(x0, y0), At(x0 + 1, y0), tx);
    Colour bottom = Mix(At(x0, y0 + 1), At(x0 + 1, y0 + 1), tx);
    return Mix(top, bottom, ty);
}

namespace {

// One box-blur pass over a w x h interleaved RGB buffer, edges clamped.
// Horizontal passes slide along each row; vertical passes slide a whole row of
// running sums down the image, which keeps memory access sequential.
void BoxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int radius,
             bool horizontal) {
    // The window covers 2 * radius + 1 samples. in and out must be different buffers, because
    // samples behind the current position are still read to be subtracted.
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    if (horizontal) {
        for (int y = 0; y < h; ++y) {
            const float* row = in.data() + static_cast<size_t>(y) * w * 3;
            float* dst = out.data() + static_cast<size_t>(y) * w * 3;
            auto px = [&](int x) { return row + static_cast<size_t>(std::clamp(x, 0, w - 1)) * 3; };
            float sum[3] = {0, 0, 0};
            // Fills the window centred on pixel 0, counting the edge pixel once per position
            // outside. With radius 1 and values 3, 6, 9 the sum is 3 + 3 + 6 = 12, so the first
            // output is 4.
            for (int i = -radius; i <= radius; ++i) {
                const float* p = px(i);
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
            }
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 3; ++c) dst[x * 3 + c] = sum[c] * norm;
                // Moves the window one pixel right after the output is written: in the same
                // example 12 + 9 - 3 = 18, so the second output is 6.
                const float* add = px(x + radius + 1);
                const float* sub = px(x - radius);
                for (int c = 0; c < 3; ++c) sum[c] += add[c] - sub[c];
            }
        }
        return;
    }
    size_t rowSize = static_cast<size_t>(w) * 3;
    auto rowAt = [&](int y) {
        return in.data() + static_cast<size_t>(std::clamp(y, 0, h - 1)) * rowSize;
    };
    // One running sum per channel of each column, so a step down the image adds one whole row and
    // subtracts another.
    std::vector<float> sum(rowSize, 0.0f);
    for (int i = -radius; i <= radius; ++i) {
        const float* r = rowAt(i);
        for (size_t k = 0; k < rowSize; ++k) sum[k] += r[k];
    }
    for (int y = 0; y < h; ++y) {
        float* dst = out.data() + static_cast<size_t>(y) * rowSize;
        const float* add = rowAt(y + radius + 1);
        const float* sub = rowAt(y - radius);
        for (size_t k = 0; k < rowSize; ++k) {
            dst[k] = sum[k] * norm;
            sum[k] += add[k] - sub[k];
        }
    }
}

}  // namespace

Image Image::Blurred(int radius, int passes) const {
    Image out = *this;
    if (radius <= 0) {
        return out;
    }
    // Each pass goes from out to tmp horizontally and back vertically, so out holds the complete
    // result whenever the loop ends.
    std::vector<float> tmp(data.size());
    for (int p = 0; p < passes; ++p) {
        BoxPass(out.data, tmp, width, height, radius, true);
        BoxPass(tmp, out.data, width, height, radius, false);
    }
    return out;
}

Image Image::FromSurface(cairo_surface_t* surface) {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* bytes = cairo_image_surface_get_data(surface);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may exceed w * 4, so each row start is computed from it.
        // Pixels are 32-bit words with red in bits 16-23, green in 8-15 and blue in 0-7.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(bytes + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            out.Set(x, y,
                    Rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                        static_cast<int>(p & 0xFF)));
        }
    }
    return out;
}

Surface Image::ToSurface() const {
    Surface owner = NewSurface(width, height);
    cairo_surface_t* surface = owner.get();
    cairo_surface_flush(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* bytes = cairo_image_surface_get_data(surface);
    // Clamping before rounding keeps a channel within its 8 bits, so it cannot spill into its
    // neighbour when shifted. A value of 0.5 becomes 128.
    auto toByte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bytes + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            size_t i = (static_cast<size_t>(y) * width + x) * 3;
            row[x] = 0xFF000000u | (toByte(data[i]) << 16) | (toByte(data[i + 1]) << 8) |
                     toByte(data[i + 2]);
        }
    }
    // Cairo must be told that the pixels changed behind its back, or it may go on using cached
    // contents.
    cairo_surface_mark_dirty(surface);
    return owner;
}

Image Image::Downscaled(int newWidth, int newHeight) const {
    Image out(newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        // Integer bounds tile the source without gaps when shrinking: 5 rows to 2 gives 0..2 and
        // 2..5, upper end excluded. The max keeps at least one source row in each block, so the
        // averaging never divides by zero.
        int y0 = y * height / newHeight;
        int y1 = std::max(y0 + 1, (y + 1) * height / newHeight);
        for (int x = 0; x < newWidth; ++x) {
            int x0 = x * width / newWidth;
            int x1 = std::max(x0 + 1, (x + 1) * width / newWidth);
            Colour sum;
            for (int yy = y0; yy < y1; ++yy) {
                for (int xx = x0; xx < x1; ++xx) sum = Add(sum, At(xx, yy));
            }
            out.Set(x, y, Scale(sum, 1.0 / ((x1 - x0) * (y1 - y0))));
        }
    }
    return out;
}

GradientField GradientField::Of(const Image& image, int blurRadius) {
    Image soft = image.Blurred(blurRadius);
    GradientField field;
    field.width = image.Width();
    field.height = image.Height();
    field.gx.resize(static_cast<size_t>(field.width) * field.height);
    field.gy.resize(field.gx.size());
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            size_t i = static_cast<size_t>(y) * field.width + x;
            // The difference spans two pixels and is not halved. At a border one neighbour clamps
            // to the pixel itself, leaving a one-sided difference.
            field.gx[i] = static_cast<float>(Luma(soft.At(x + 1, y)) - Luma(soft.At(x - 1, y)));
            field.gy[i] = static_cast<float>(Luma(soft.At(x, y + 1)) - Luma(soft.At(x, y - 1)));
        }
    }
    return field;
}

void GradientField::At(double x, double y, double& outGx, double& outGy) const {
    // Nearest-pixel lookup without blending: pixel 3 covers x from 3 up to 4. Points outside take
    // the border value, and the field must not be empty.
    int ix = std::clamp(static_cast<int>(x), 0, width - 1);
    int iy = std::clamp(static_cast<int>(y), 0, height - 1);
    size_t i = static_cast<size_t>(iy) * width + ix;
    outGx = gx[i];
    outGy = gy[i];
}

}  // namespace pictures
