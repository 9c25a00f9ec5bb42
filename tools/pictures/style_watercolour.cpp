// Watercolour: transparent washes over grained paper, pigment pooling at the
// edges of shapes, blotches where the wash dried unevenly, untouched paper in
// the backdrop and a light pencil drawing underneath.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "portrait_painter.h"
#include "style.h"

namespace pictures {

Image PaintWatercolour(const PortraitDesign& d, const Image& reference) {
    int w = reference.Width();
    int h = reference.Height();
    Image soft = reference.Blurred(5);
    Image sharp = reference.Blurred(2);
    Image wide = reference.Blurred(14);
    GradientField pencil = GradientField::Of(reference, 1);
    ValueNoise blotch(d.seed + 1);
    ValueNoise bloom(d.seed + 2);
    ValueNoise grain(d.seed + 3);
    std::vector<float> sitter = FigureMask(d, reference);
    Colour paper = Hex(0xF7F2E6);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double detail = FeatureDetail(d, x, y);
            Colour base = Mix(soft.At(x, y), sharp.At(x, y), std::min(1.0, detail * 1.5));
            // Lighter than the reference: watercolour lets the paper through.
            base = Mix(base, paper, 0.18);
            double density = 0.85 + 0.7 * blotch.Fractal(x, y, 110, 3);
            Colour c{std::pow(std::max(base.r, 0.01), density),
                     std::pow(std::max(base.g, 0.01), density),
                     std::pow(std::max(base.b, 0.01), density)};
            // Pigment pooled along the edges of shapes.
            Colour a = soft.At(x, y);
            Colour b = wide.At(x, y);
            double edge =
                (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3.0;
            c = Scale(c, 1.0 - std::min(0.35, edge * 1.4));
            // Dried rims of blooms.
            double bl = bloom.Fractal(x, y, 70, 2);
            double rimDistance = std::fabs(bl - 0.22);
            if (rimDistance < 0.02) {
                c = Scale(c, 0.94 + 3.0 * rimDistance);
            }
            // Bare paper showing through the backdrop wash.
            double figure = sitter[static_cast<size_t>(y) * w + x];
            double bare =
                std::clamp((bloom.At(x + 400, y, 90) - 0.35) * 5.0, 0.0, 1.0) * (1.0 - figure);
            c = Mix(c, paper, bare * 0.85);
            double gx;
            double gy;
            pencil.At(x, y, gx, gy);
            double line = std::clamp(std::hypot(gx, gy) * 6.0 - 0.25, 0.0, 0.45);
            c = Mix(c, Hex(0x5A544E), line);
            c = Scale(c, 1.0 + 0.035 * grain.At(x, y, 2.5));
            out.Set(x, y, Clamp(c));
        }
    }
    return out;
}

}  // namespace pictures
