// Cell styles built on Voronoi cells: stone mosaic (small tesserae with grout
// and a bevel catching the light) and stained glass (panes of saturated glass
// held by lead, with painted lines on the features).
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "portrait_painter.h"
#include "random.h"
#include "style.h"
#include "voronoi.h"

namespace pictures {

namespace {

// Averages the reference over each cell. Labels index the result directly, so count must cover
// every label in the map, and the reference must be at least as large as the map. A cell that owns
// no pixel is left undivided.
std::vector<Colour> CellMeans(const VoronoiMap& map, const Image& ref, size_t count) {
    std::vector<Colour> sum(count);
    std::vector<double> n(count, 0.0);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            int l = map.label[static_cast<size_t>(y) * map.width + x];
            sum[l] = Add(sum[l], ref.At(x, y));
            n[l] += 1;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (n[i] > 0) sum[i] = Scale(sum[i], 1.0 / n[i]);
    }
    return sum;
}

// Edge strength of the reference (luminance), 0..1, for painted lines.
std::vector<float> EdgeStrength(const Image& ref, int blur) {
    GradientField g = GradientField::Of(ref, blur);
    std::vector<float> out(g.gx.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // Full strength is reached at a gradient of about 0.11; a gradient of 0.05 gives 0.45.
        out[i] = static_cast<float>(std::min(1.0, std::hypot(g.gx[i], g.gy[i]) * 9.0));
    }
    return out;
}

}  // namespace

// Scatters sites, gives each Voronoi cell one stone colour from its mean, then shades every pixel
// by its place within the cell and its distance from the cell's edge.
Image PaintMosaic(const PortraitDesign& d, const Image& reference) {
    Random rng(d.seed * 3 + 17);
    int w = reference.Width();
    int h = reference.Height();
    auto spacing = [&](double x, double y) {
        // Gives 21 on the backdrop, 16 on the face where no feature adds detail, and 8 at the eyes
        // and mouth. The limits handed to SpacedSites, 8 and 22, must keep enclosing this range if
        // the numbers change.
        return 21.0 - 5.0 * FaceWeight(d, x, y) - 8.0 * FeatureDetail(d, x, y);
    };
    std::vector<Site> sites = SpacedSites(w, h, 8.0, 22.0, spacing, rng);
    VoronoiMap map = VoronoiMap::Build(sites, w, h, 22.0);
    std::vector<Colour> means = CellMeans(map, reference.Blurred(1), sites.size());
    std::vector<Colour> stone(sites.size());
    for (size_t i = 0; i < sites.size(); ++i) {
        stone[i] =
            Clamp(Adjust(means[i], rng.Normal(5), 0.95 + rng.Normal(0.08), 1.0 + rng.Normal(0.08)));
    }
    ValueNoise grain(d.seed + 99);
    double lx = std::cos(d.lightAngle);
    double ly = std::sin(d.lightAngle);
    Colour mortar = Hex(0xB4AA94);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t k = static_cast<size_t>(y) * w + x;
            int l = map.label[k];
            double edge = map.edgeDistance[k];
            // Measured at the site, not the pixel, so one stone has a single scale for its bevel
            // and joint.
            double local = spacing(sites[l].x, sites[l].y);
            double dx = (x + 0.5 - sites[l].x) / local;
            double dy = (y + 0.5 - sites[l].y) / local;
            // Brightens the side facing the light and darkens the other: half a spacing toward the
            // light adds 0.14, half a spacing away takes off 0.14.
            double bevel = 1.0 + 0.28 * (dx * lx + dy * ly) + 0.04 * grain.At(x, y, 3);
            Colour c = Scale(stone[l], bevel);
            // Joints as wide as a tenth of the tessera, mortar darkened by the stones' dust.
            double joint = 0.5 + 0.08 * local;
            // Fades from grout to stone over 1.2 units of edge distance. With a spacing of 21 the
            // joint is 2.18, so the stone is pure from 3.38 on.
            double rim = std::clamp((edge - joint) / 1.2, 0.0, 1.0);
            Colour grout = Mix(mortar, Scale(stone[l], 0.7), 0.3);
            out.Set(x, y, Clamp(Mix(grout, c, rim)));
        }
    }
    return out;
}

// Follows the mosaic's steps with larger cells, from 62 apart on the backdrop down to 20 at the
// features, then adds painted lines and lays the lead last so that it covers them.
Image PaintStainedGlass(const PortraitDesign& d, const Image& reference) {
    Random rng(d.seed * 3 + 23);
    int w = reference.Width();
    int h = reference.Height();
    auto spacing = [&](double x, double y) {
        return 62.0 - 26.0 * FaceWeight(d, x, y) - 16.0 * FeatureDetail(d, x, y);
    };
    std::vector<Site> sites = SpacedSites(w, h, 18.0, 62.0, spacing, rng);
    VoronoiMap map = VoronoiMap::Build(sites, w, h, 62.0);
    std::vector<Colour> means = CellMeans(map, reference, sites.size());
    std::vector<Colour> glass(sites.size());
    std::vector<double> angle(sites.size());
    for (size_t i = 0; i < sites.size(); ++i) {
        Hsv hsv = ToHsv(means[i]);
        hsv.s = std::min(1.0, hsv.s * 1.45 + 0.05);
        // Lifts dark panes most, as if lit from behind: before the jitter a value of 0 becomes 0.3
        // and 0.5 becomes 0.69.
        hsv.v = std::clamp(0.3 + hsv.v * 0.78 + rng.Normal(0.05), 0.0, 1.0);
        hsv.h += rng.Normal(4);
        glass[i] = FromHsv(hsv);
        angle[i] = rng.Range(0, 6.283185307179586);
    }
    std::vector<float> lines = EdgeStrength(reference, 1);
    ValueNoise ripple(d.seed + 7);
    Colour lead = Hex(0x1E1D1B);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t k = static_cast<size_t>(y) * w + x;
            int l = map.label[k];
            double local = spacing(sites[l].x, sites[l].y);
            // Position across the pane along its own random direction, in units of spacing, so
            // small and large panes get a similar gradient.
            double along =
                ((x - sites[l].x) * std::cos(angle[l]) + (y - sites[l].y) * std::sin(angle[l])) /
                local;
            double shade = 1.0 + 0.3 * along + 0.1 * ripple.Fractal(x, y, 40, 2);
            Colour c = Scale(glass[l], shade);
            // Grisaille: lines painted on the glass of the face.
            double paint = lines[k] * std::clamp(FeatureDetail(d, x, y) * 2.5, 0.0, 1.0);
            // Paint below about 0.056 leaves no mark, which drops faint edges; 0.5 gives a mix of
            // 0.8, and the cap of 0.9 lets a little glass colour through.
            c = Mix(c, Hex(0x2A1A14), std::clamp(paint * 1.8 - 0.1, 0.0, 0.9));
            double edge = map.edgeDistance[k];
            double leadWidth = 3.2;
            // Solid lead up to 3.2 from the edge, then one unit of blending: at 3.7 the mix is
            // half glass. The innermost unit is lighter, like a highlight along the strip.
            if (edge < leadWidth + 1.0) {
                double t = std::clamp(edge - leadWidth, 0.0, 1.0);
                Colour metal = Shade(lead, edge < 1.0 ? 0.22 : 0.0);
                c = Mix(metal, c, t);
            }
            out.Set(x, y, Clamp(c));
        }
    }
    return out;
}

}  // namespace pictures
