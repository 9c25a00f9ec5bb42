// Pop art: a few flat printing-ink colours, heavy black outlines and Ben-Day
// dots whose size follows the shading.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "portrait_painter.h"
#include "style.h"

namespace pictures {

// Each pixel passes through fixed stages: nearest ink, darker backdrop print, dot, outline. The
// outline comes last so that it covers the dots.
Image PaintPopArt(const PortraitDesign& d, const Image& reference) {
    int w = reference.Width();
    int h = reference.Height();
    Image soft = reference.Blurred(3);
    Image local = reference.Blurred(30);
    std::vector<float> sitter = FigureMask(d, reference);
    GradientField edges = GradientField::Of(reference, 2);
    ValueNoise screen(d.seed + 4);
    const Colour palette[] = {Hex(0xF8DCC8), Hex(0xEFB39A), Hex(0xF6D23A), Hex(0xE23A2E),
                              Hex(0x2456C8), Hex(0x68C0E8), Hex(0xFFFFFF), Hex(0x161616)};
    Colour ink = Hex(0x141414);
    const double spacing = 15.0;
    const double ca = std::cos(0.42);
    const double sa = std::sin(0.42);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Colour ref = soft.At(x, y);
            Colour boosted = Adjust(ref, 0, 1.2, 1.03);
            const Colour* best = &palette[0];
            double bestDist = 1e9;
            // Nearest ink by the sum of channel differences; on a tie the earlier entry wins. The
            // result stays a pointer into the palette so that the black entry can be recognised by
            // address below.
            for (const Colour& p : palette) {
                double dist = std::fabs(p.r - boosted.r) + std::fabs(p.g - boosted.g) +
                              std::fabs(p.b - boosted.b);
                if (dist < bestDist) {
                    bestDist = dist;
                    best = &p;
                }
            }
            Colour flat = *best;
            // The backdrop keeps its pattern as a light and a dark print of its colour.
            double figure = sitter[static_cast<size_t>(y) * w + x];
            // The margin of 0.01 puts perfectly even backdrop areas into the dark print.
            if (figure < 0.5 && Luma(ref) < Luma(local.At(x, y)) + 0.01) {
                flat = Shade(flat, -0.3);
            }
            // Dots: a rotated lattice; radius grows in the shadows.
            double u = x * ca + y * sa;
            double v = -x * sa + y * ca;
            // Offsets from the centre of the lattice cell, from -0.5 to 0.5, which r turns into
            // pixels.
            double fu = u / spacing - std::floor(u / spacing) - 0.5;
            double fv = v / spacing - std::floor(v / spacing) - 0.5;
            double r = std::sqrt(fu * fu + fv * fv) * spacing;
            // Dots grow where the reference is darker than its ink or its surroundings. An ink 0.1
            // lighter than the reference, with even surroundings and no noise, gives 0.7 and a
            // radius of 5.04. The comparison uses the palette ink, not the darkened print, so the
            // backdrop's dots do not shrink with it.
            double shadow = std::clamp((Luma(*best) - Luma(ref)) * 4.0 +
                                           (Luma(local.At(x, y)) - Luma(ref)) * 3.0 + 0.3 +
                                           0.5 * screen.Fractal(x, y, 70, 2),
                                       0.05, 1.0);
            // The largest radius is 7.2, just under half the spacing, so full dots meet but hardly
            // merge.
            double radius = shadow * spacing * 0.48;
            double dot = std::clamp(radius - r + 0.5, 0.0, 1.0);
            Colour dotColour = Luma(flat) > 0.7 ? Hex(0xE85A4A) : Shade(flat, -0.45);
            // A darker shade would not show on black, so that ink gets grey dots.
            if (best == &palette[7]) dotColour = Hex(0x3A3A3A);
            Colour c = Mix(flat, dotColour, dot);
            double gx;
            double gy;
            edges.At(x, y, gx, gy);
            // Gradients up to 0.03 draw nothing and those from 0.13 on are solid ink, which keeps
            // faint texture from being outlined.
            double line = std::clamp(std::hypot(gx, gy) * 10.0 - 0.3, 0.0, 1.0);
            c = Mix(c, ink, line);
            out.Set(x, y, Clamp(c));
        }
    }
    return out;
}

}  // namespace pictures
