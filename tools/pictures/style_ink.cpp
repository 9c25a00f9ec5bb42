// Pen and ink: a sepia wash under layers of hatching whose density follows the
// tone, with contour lines on the shapes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "portrait_painter.h"
#include "style.h"

namespace pictures {

// Each pixel is finished on its own: a wash colour is picked from the tone, a single ink coverage
// is gathered from the hatching and the contour, and the two are mixed once at the end. The two
// noise fields take different seeds, so uneven tone and wavering lines do not follow each other.
Image PaintInk(const PortraitDesign& d, const Image& reference) {
    int w = reference.Width();
    int h = reference.Height();
    Image soft = reference.Blurred(2);
    GradientField contour = GradientField::Of(reference, 1);
    ValueNoise hand(d.seed + 5);
    ValueNoise wobble(d.seed + 6);
    std::vector<float> sitter = FigureMask(d, reference);
    Colour paper = Hex(0xF4EBD6);
    Colour sepia = Hex(0x9A6A44);
    Colour ink = Hex(0x2A1E16);
    const double kAngles[] = {0.75, -0.75, 0.0, 1.5708};
    const double kThresholds[] = {0.18, 0.38, 0.58, 0.76};
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Colour ref = soft.At(x, y);
            double lum = Luma(ref);
            // The backdrop is drawn lighter so that the sitter stands out.
            double figure = sitter[static_cast<size_t>(y) * w + x];
            // Before noise, a black sitter pixel gets 0.82 and a black backdrop pixel 0.41, so the
            // backdrop barely reaches the second hatch layer. White on the sitter gives 0.1, below
            // the first threshold, and stays unhatched.
            double tone = std::clamp((0.1 + 0.72 * (1.0 - lum)) * (0.5 + 0.5 * figure) +
                                         0.16 * hand.Fractal(x, y, 60, 2),
                                     0.0, 1.0);
            Colour c = Mix(paper, Mix(sepia, ref, 0.35), std::clamp(tone * 0.55, 0.0, 0.6));
            double darkness = 0.0;
            for (int k = 0; k < 4; ++k) {
                // A layer joins once the tone passes its threshold, then its lines widen. Tone 0.5
                // gives strengths 0.96 and 0.36 for the two diagonals, hence widths of about 0.43
                // and 0.16, while the last two layers are skipped.
                double strength = (tone - kThresholds[k]) * 3.0;
                if (strength <= 0) continue;
                double a = kAngles[k];
                double u = x * std::cos(a) + y * std::sin(a) + 1.2 * wobble.At(x, y, 60);
                double spacing = 8.0 - k;
                double f =
                    std::fabs(u / spacing - std::floor(u / spacing) - 0.5) * 2.0;  // 0 on a line
                double width = std::min(0.7, strength * 0.45);
                // Multiplying by the spacing turns the difference back into a pixel scale, so line
                // edges soften over about one pixel in every layer.
                double on = std::clamp((width - f) * spacing * 0.6 + 0.5, 0.0, 1.0);
                // Taking the maximum keeps crossings of hatch lines from going darker than 0.85;
                // only the contour below can reach full ink.
                darkness = std::max(darkness, on * 0.85);
            }
            double gx;
            double gy;
            contour.At(x, y, gx, gy);
            double line = std::clamp(std::hypot(gx, gy) * 10.0 - 0.3, 0.0, 1.0);
            darkness = std::max(darkness, line);
            out.Set(x, y, Clamp(Mix(c, ink, darkness)));
        }
    }
    return out;
}

}  // namespace pictures
