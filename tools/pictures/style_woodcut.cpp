// Woodcut print: black ink cut into gouge lines that ring the head like
// contours, their width following the tone, over a second block printing the
// clothes in colour on cream paper.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "portrait_painter.h"
#include "style.h"

namespace pictures {

Image PaintWoodcut(const PortraitDesign& d, const Image& reference) {
    int w = reference.Width();
    int h = reference.Height();
    Image soft = reference.Blurred(2);
    Image local = reference.Blurred(22);
    std::vector<float> sitter = FigureMask(d, reference);
    GradientField edges = GradientField::Of(reference, 2);
    ValueNoise gouge(d.seed + 8);
    ValueNoise wood(d.seed + 9);
    Colour paper = Hex(0xEDE2C8);
    Colour ink = Hex(0x1C1816);
    Colour accent = d.clothMain;
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Colour ref = soft.At(x, y);
            double lum = Luma(ref);
            // Tone against the neighbourhood as well as absolute, so a dark face keeps its
            // features.
            double contrast = -3.5 * (lum - Luma(local.At(x, y)));
            bool face = FaceWeight(d, x, y) > 0;
            double tone =
                std::clamp((face ? 0.3 : 0.42) + contrast + 0.45 * (0.55 - lum), 0.0, 1.0);
            double period = face ? 12.0 : 19.0;
            double dx = (x - d.headX) / d.headHalfWidth;
            double dy = (y - d.headY - 40) / d.headHalfHeight;
            double phase;
            if (face) {
                // Across the face the cuts bend like lines of latitude on a ball.
                phase = (y - d.headY) + 70.0 * dx * dx + 1000.0;
            } else {
                phase = std::sqrt(dx * dx + dy * dy) * d.headHalfHeight;
            }
            phase += 10.0 * gouge.Fractal(x, y, 160, 2);
            double f = std::fabs(phase / period - std::floor(phase / period) - 0.5) * 2.0;
            double on = std::clamp((tone - f) * 5.0 + 0.5, 0.0, 1.0);
            double gx;
            double gy;
            edges.At(x, y, gx, gy);
            double line = std::clamp(std::hypot(gx, gy) * 9.0 - 0.35, 0.0, 1.0);
            on = std::max(on, line);
            Colour base = paper;
            double dist = std::fabs(ref.r - accent.r) + std::fabs(ref.g - accent.g) +
                          std::fabs(ref.b - accent.b);
            double onSitter = sitter[static_cast<size_t>(y) * w + x] * (face ? 0.0 : 1.0);
            double accentWeight = std::clamp((0.45 - dist) * 5.0, 0.0, 1.0) * onSitter;
            base = Mix(base, Shade(accent, 0.1), accentWeight);
            // Grain of the block shows in the printed areas.
            Colour printed = Scale(ink, 1.0 + 0.6 * std::max(0.0, wood.At(x * 0.2, y, 6)));
            Colour c = Mix(base, printed, on);
            c = Scale(c, 1.0 - 0.05 * wood.At(x, y * 0.3, 10));
            out.Set(x, y, Clamp(c));
        }
    }
    return out;
}

}  // namespace pictures
