// Cubism: the picture broken by straight cuts into facets; each facet shows the
// reference from a slightly shifted view, in an earthy palette, with its own
// light across it and a dark contour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "noise.h"
#include "portrait_painter.h"
#include "random.h"
#include "style.h"

namespace pictures {

namespace {

// A straight line given by its unit normal and offset: points with nx * x + ny * y above the
// offset lie on its positive side.
struct Cut {
    double nx;
    double ny;
    double offset;
};

// The look of one facet: a view shift in pixels, hue and value changes, and the direction and
// phase of its light. It is worked out again for each pixel from the facet's code and never
// stored.
struct Facet {
    double dx;
    double dy;
    double hue;
    double value;
    double angle;
    double phase;
};

// Neighbouring facets often differ in a single bit of their code; the shifts and multiplications
// spread that bit so that their looks differ widely. Unsigned overflow wraps, as this mixing
// needs.
std::uint32_t HashCode(std::uint32_t code) {
    code ^= code >> 16;
    code *= 0x7feb352du;
    code ^= code >> 15;
    code *= 0x846ca68bu;
    code ^= code >> 16;
    return code;
}

}  // namespace

// Gives each pixel a code saying which side of every cut it lies on. Pixels with equal codes form
// one facet, so hashing the code yields the same look across it without any region search.
Image PaintCubist(const PortraitDesign& d, const Image& reference) {
    Random rng(d.seed * 11 + 1);
    int w = reference.Width();
    int h = reference.Height();
    std::vector<Cut> cuts;
    for (int i = 0; i < 18; ++i) {
        double a = rng.Range(0, 3.14159265);
        // Lines pass near the face more often than not, so the face breaks up most.
        double px = i % 3 == 0 ? rng.Range(0, w) : d.headX + rng.Normal(170);
        double py = i % 3 == 0 ? rng.Range(0, h) : d.headY + rng.Normal(240);
        double nx = std::cos(a);
        double ny = std::sin(a);
        cuts.push_back({nx, ny, nx * px + ny * py});
    }
    const Colour palette[] = {Hex(0xC89B5C), Hex(0x8A5A36), Hex(0x4E5E6A), Hex(0xD9C9A3),
                              Hex(0x6E7F5A), Hex(0x2E2A28), Hex(0xA8643E), Hex(0x7A8FA0)};
    Image soft = reference.Blurred(2);
    ValueNoise brush(d.seed + 31);
    std::vector<std::uint32_t> codes(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t code = 0;
            for (size_t i = 0; i < cuts.size(); ++i) {
                // One bit per cut, so a 32-bit code has room for at most 32 cuts; 18 are used.
                if (cuts[i].nx * x + cuts[i].ny * y > cuts[i].offset) code |= 1u << i;
            }
            codes[static_cast<size_t>(y) * w + x] = code;
        }
    }
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t code = codes[static_cast<size_t>(y) * w + x];
            std::uint32_t hsh = HashCode(code + d.seed);
            // A byte of 0 gives a shift of -18 pixels and 255 gives +18. The angle and phase reuse
            // bits from other fields, so they are not independent of them.
            Facet f{static_cast<double>(hsh & 0xFF) / 255.0 * 36 - 18,
                    static_cast<double>((hsh >> 8) & 0xFF) / 255.0 * 36 - 18,
                    static_cast<double>((hsh >> 16) & 0x3F) - 32.0,
                    static_cast<double>((hsh >> 22) & 0x3F) / 63.0 * 0.3 - 0.15,
                    static_cast<double>((hsh >> 4) & 0xFF) / 255.0 * 6.2832,
                    static_cast<double>((hsh >> 12) & 0xFF) / 255.0 * 6.2832};
            double detail = FeatureDetail(d, x, y);
            // At full detail only 0.3 of the shift remains, at most 5.4 pixels each way, which
            // keeps eyes and mouth readable.
            double shift = 1.0 - 0.7 * detail;
            Colour c = soft.Sample(x + f.dx * shift, y + f.dy * shift);
            // Pull toward the nearest palette colour.
            const Colour* best = &palette[0];
            double bestDist = 1e9;
            for (const Colour& p : palette) {
                double dist = std::fabs(p.r - c.r) + std::fabs(p.g - c.g) + std::fabs(p.b - c.b);
                if (dist < bestDist) {
                    bestDist = dist;
                    best = &p;
                }
            }
            c = Mix(c, *best, 0.55 - 0.3 * detail);
            c = Adjust(c, f.hue * 0.4, 1.0, 1.0 + f.value);
            double along = x * std::cos(f.angle) + y * std::sin(f.angle);
            // Light and dark bands of up to 20 percent that repeat about every 723 pixels, so a
            // facet usually shows only part of one.
            c = Scale(c, 1.0 + 0.2 * std::sin(along / 115.0 + f.phase));
            // Scumbled paint inside each facet.
            c = Scale(c, 1.0 + 0.12 * brush.Fractal(x, y, 28, 2));
            out.Set(x, y, Clamp(c));
        }
    }
    // Contours between facets.
    Colour ink = Hex(0x2A2420);
    Image lined = out;
    for (int y = 2; y < h - 2; ++y) {
        for (int x = 2; x < w - 2; ++x) {
            std::uint32_t c = codes[static_cast<size_t>(y) * w + x];
            // Looks two pixels right and down, hence the margin in the loops. A vertical border
            // between x = 99 and 100 marks 98 and 99, a line two pixels wide.
            bool border = codes[static_cast<size_t>(y) * w + x + 2] != c ||
                          codes[static_cast<size_t>(y + 2) * w + x] != c;
            if (border) {
                lined.Set(x, y, Mix(out.At(x, y), ink, 0.85));
            }
        }
    }
    return lined;
}

}  // namespace pictures
