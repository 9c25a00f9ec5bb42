// Layered brush painting: large strokes first, then smaller ones only where the
// canvas still differs from the reference. Strokes follow the contours of the
// reference and, where it is flat, a swirling flow. Three variants: impasto
// (thick, lively colour), chiaroscuro (dark ground, spot-lit, smooth glazes)
// and chalk pastel (broken parallel lines on tinted paper).
#include <algorithm>
#include <cmath>
#include <vector>

#include "cairo_draw.h"
#include "cairo_handles.h"
#include "noise.h"
#include "portrait_painter.h"
#include "random.h"
#include "style.h"

namespace pictures {

namespace {

// One variant's recipe. The radii run from large to small and each makes one layer; their position
// matters too, because PaintWithBrush limits the third and fourth layers to detailed areas.
struct BrushSettings {
    Colour ground;
    std::vector<double> radii;
    double maxLength = 8;       // in steps of one radius
    double threshold = 0.06;    // colour error that calls for another stroke
    double hueJitter = 6;       // degrees
    double valueJitter = 0.08;  // relative
    double addJitter = 0.0;     // absolute, per channel
    double opacity = 0.9;
    int bristles = 4;
    double bristleContrast = 0.18;
    double swirl = 1.0;  // strength of the flow where the reference is flat
    bool chalk = false;
    double chalkAngle = 0.9;  // radians, the preferred hatching direction
};

// A traced centre line: xs and ys run in parallel and hold at least the starting point.
struct Stroke {
    std::vector<double> xs;
    std::vector<double> ys;
    Colour colour;
    double radius;
};

// Mean absolute difference per channel, the scale that the thresholds use: being off by 0.1 in two
// channels and 0 in the third gives about 0.067.
double Difference(Colour a, Colour b) {
    return (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3.0;
}

// Spot light on the sitter and a warm varnish, for the chiaroscuro variant.
Image SpotLit(const PortraitDesign& d, const Image& ref) {
    Image out(ref.Width(), ref.Height());
    // The spot sits 120 pixels from the head centre toward the light. Scaling y by 0.8 stretches
    // the pool of light vertically. Level with its centre, 310 pixels away gives 1.15 - 0.25 =
    // 0.9, and beyond about 551 pixels the floor of 0.36 holds, so the shadows never go fully
    // black through the light factor alone.
    double lx = d.headX + std::cos(d.lightAngle) * 120;
    double ly = d.headY + std::sin(d.lightAngle) * 120;
    for (int y = 0; y < ref.Height(); ++y) {
        for (int x = 0; x < ref.Width(); ++x) {
            double dist = std::hypot(x - lx, (y - ly) * 0.8) / 620.0;
            double light = std::clamp(1.15 - dist * dist, 0.36, 1.1);
            Colour c = ref.At(x, y);
            c = {c.r * light * 1.02, c.g * light * 0.95, c.b * light * 0.8};
            out.Set(x, y, Clamp(c));
        }
    }
    return out;
}

// Walks from the starting point in steps of one radius, choosing a direction afresh at each step,
// until the length limit, the picture's edge or a poor colour match ends it. The colour stays
// fixed for the whole stroke, which is why the walk keeps checking it against the reference
// underneath. A maxLength of 8 gives at most 9 points.
Stroke TraceStroke(const Image& soft, const GradientField& grad, const Image& canvas,
                   const ValueNoise& flow, const BrushSettings& s, double x, double y,
                   double radius, Colour colour) {
    Stroke stroke;
    stroke.colour = colour;
    stroke.radius = radius;
    stroke.xs.push_back(x);
    stroke.ys.push_back(y);
    double px = 0;
    double py = 0;
    for (int k = 0; k < s.maxLength; ++k) {
        double gx;
        double gy;
        grad.At(x, y, gx, gy);
        double mag = std::hypot(gx, gy);
        double dx;
        double dy;
        if (s.chalk) {
            double a = s.chalkAngle + 0.35 * flow.At(x, y, 260);
            dx = std::cos(a);
            dy = std::sin(a);
        } else if (mag > 0.006) {
            // A quarter turn from the gradient runs along the contour: a purely vertical gradient
            // gives a horizontal step. Dividing by mag is fine here because the branch needs it
            // above 0.006.
            dx = -gy / mag;
            dy = gx / mag;
        } else {
            double a = flow.Fractal(x, y, 320, 2) * 3.14159 * 1.6 * s.swirl;
            dx = std::cos(a);
            dy = std::sin(a);
        }
        // A contour has no preferred sense, so the step is flipped when it points against the
        // previous one; otherwise the stroke could double back on itself. On the first step px and
        // py are 0 and nothing flips.
        if (dx * px + dy * py < 0) {
            dx = -dx;
            dy = -dy;
        }
        x += dx * radius;
        y += dy * radius;
        if (x < -radius || y < -radius || x > soft.Width() + radius || y > soft.Height() + radius) {
            break;
        }
        Colour here = soft.Sample(x, y);
        // Stops where the canvas already matches the reference better than this stroke would, by a
        // margin of 0.02. Waiting for k to reach 2 lets two steps through first, so colour alone
        // cannot cut a stroke down to a dot.
        if (k >= 2 && Difference(here, colour) > Difference(here, canvas.Sample(x, y)) + 0.02) {
            break;
        }
        // A separate limit for when the canvas is even worse: the colour may not be carried far
        // into an area it does not fit.
        if (k >= 2 && Difference(here, colour) > 0.16) {
            break;
        }
        stroke.xs.push_back(x);
        stroke.ys.push_back(y);
        px = dx;
        py = dy;
    }
    return stroke;
}

// Adds the stroke's centre line, moved sideways by offset, to the current path; the caller strokes
// it. The tangent at each point comes from its two neighbours, or from the single one at an end,
// and the offset follows its normal.
void StrokePath(cairo_t* cr, const Stroke& s, double offset) {
    size_t n = s.xs.size();
    for (size_t i = 0; i < n; ++i) {
        size_t a = i == 0 ? 0 : i - 1;
        size_t b = i + 1 < n ? i + 1 : n - 1;
        double tx = s.xs[b] - s.xs[a];
        double ty = s.ys[b] - s.ys[a];
        double len = std::hypot(tx, ty);
        // Coinciding neighbours have no direction, so the offset is dropped there instead of
        // dividing by zero.
        double nx = len > 0 ? -ty / len : 0;
        double ny = len > 0 ? tx / len : 0;
        double x = s.xs[i] + nx * offset;
        double y = s.ys[i] + ny * offset;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    // A path with only a move draws nothing in cairo, so a single point gets a tiny segment.
    if (n == 1) {
        cairo_line_to(cr, s.xs[0] + 0.5, s.ys[0] + 0.5);
    }
}

// Lays down the body at full width, then thinner translucent bristle lines in lighter and darker
// shades, within 0.8 of a radius from the centre. At radius 24 a bristle is 2.88 to 7.2 wide; at
// radius 4 the minimum of 1.2 takes over.
void DrawPaintStroke(cairo_t* cr, const Stroke& s, const BrushSettings& set, Random& rng) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokePath(cr, s, 0);
    cairo_set_line_width(cr, s.radius * 2);
    SetColour(cr, s.colour, set.opacity);
    cairo_stroke(cr);
    for (int i = 0; i < set.bristles; ++i) {
        double off = (rng.Unit() - 0.5) * s.radius * 1.6;
        StrokePath(cr, s, off);
        cairo_set_line_width(cr, std::max(1.2, s.radius * rng.Range(0.12, 0.3)));
        SetColour(cr, Clamp(Shade(s.colour, rng.Range(-1.0, 1.0) * set.bristleContrast)), 0.45);
        cairo_stroke(cr);
    }
}

void DrawChalkStroke(cairo_t* cr, const Stroke& s, Random& rng) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Radius 16 gives 9 lines; radii 5 and 3 both fall back to the minimum of 3.
    int lines = std::max(3, static_cast<int>(s.radius * 0.6));
    for (int i = 0; i < lines; ++i) {
        double off = (rng.Unit() - 0.5) * s.radius * 2;
        StrokePath(cr, s, off);
        double dash[2] = {rng.Range(4, 16), rng.Range(1, 5)};
        cairo_set_dash(cr, dash, 2, rng.Range(0, 10));
        cairo_set_line_width(cr, rng.Range(2.0, 4.0));
        SetColour(cr, Clamp(Shade(s.colour, rng.Range(-0.12, 0.12))), rng.Range(0.55, 0.95));
        cairo_stroke(cr);
    }
    // Dashes are context state and would carry over into whatever is stroked next.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Fields a case leaves alone keep the defaults from BrushSettings. The default case serves
// impasto.
BrushSettings SettingsFor(const PortraitDesign& d) {
    BrushSettings s;
    switch (d.style) {
        case Style::Chiaroscuro:
            s.ground = Hex(0x2A1C12);
            s.radii = {22, 12, 6, 3.5};
            s.hueJitter = 4;
            s.valueJitter = 0.05;
            s.addJitter = 0.06;
            s.opacity = 0.82;
            s.bristles = 2;
            s.bristleContrast = 0.14;
            s.threshold = 0.05;
            s.swirl = 0.6;
            break;
        case Style::Pastel:
            // Fewer, wider chalk lines per stroke keep the paper showing between them.
            s.ground = Mix(d.backB, Hex(0x7E8C96), 0.5);
            s.radii = {16, 9, 5, 3};
            s.maxLength = 5;
            s.hueJitter = 14;
            s.valueJitter = 0.14;
            s.threshold = 0.07;
            s.chalk = true;
            break;
        default:
            s.ground = Shade(d.backB, -0.2);
            s.radii = {24, 13, 7, 4};
            s.hueJitter = 8;
            s.valueJitter = 0.1;
            s.addJitter = 0.015;
            s.bristles = 2;
            s.threshold = 0.055;
            break;
    }
    return s;
}

}  // namespace

// Builds the picture layer by layer on the coloured ground. Each layer scans a jittered grid,
// decides where a stroke is called for, traces them all, and only then draws them.
Image PaintWithBrush(const PortraitDesign& d, const Image& reference) {
    BrushSettings set = SettingsFor(d);
    Image ref = d.style == Style::Chiaroscuro ? SpotLit(d, reference) : reference;
    Random rng(d.seed * 7 + 3);
    ValueNoise flow(d.seed * 13 + 5);

    Surface surface = Image(ref.Width(), ref.Height(), set.ground).ToSurface();
    Context context = NewContext(surface.get());
    cairo_t* cr = context.get();
    // Coarser curve flattening: invisible at these stroke widths, and much faster.
    cairo_set_tolerance(cr, 0.6);
    for (size_t layer = 0; layer < set.radii.size(); ++layer) {
        double radius = set.radii[layer];
        Image soft = ref.Blurred(std::max(1, static_cast<int>(radius / 3)));
        GradientField grad = GradientField::Of(ref, std::max(2, static_cast<int>(radius / 2)));
        // No stroke is drawn until the grid has been scanned, so each error test and trace in this
        // layer sees the canvas as the earlier layers left it.
        Image canvas = Image::FromSurface(surface.get());
        std::vector<Stroke> strokes;
        double step = radius * (set.chalk ? 1.3 : 1.0);
        for (double gy = 0; gy < ref.Height() + step; gy += step) {
            for (double gx = 0; gx < ref.Width() + step; gx += step) {
                double x = gx + rng.Range(0, step);
                double y = gy + rng.Range(0, step);
                if (layer >= 2) {
                    double detail = FeatureDetail(d, x, y);
                    // The third layer needs a detail of 0.15 and the fourth 0.45, which keeps the
                    // finest strokes around the features and the middle of the face.
                    if (detail < (layer == 2 ? 0.15 : 0.45)) {
                        continue;
                    }
                }
                Colour target = soft.Sample(x, y);
                double error = Difference(target, canvas.Sample(x, y));
                // The first layer skips this test so that it covers the ground everywhere, even
                // where the ground happens to match.
                if (layer > 0 && error < set.threshold) {
                    continue;
                }
                Colour c = Adjust(target, rng.Normal(set.hueJitter), 1.0 + rng.Normal(0.08),
                                  1.0 + rng.Normal(set.valueJitter));
                // Mostly a change of value, a little of colour, so greys stay grey;
                // stronger in the shadows, where relative changes would not show.
                double lift = rng.Normal(set.addJitter * (0.6 + 1.2 * (1.0 - Luma(target))));
                double tint = set.addJitter * 0.3;
                c = Clamp(Add(c, {lift + rng.Normal(tint), lift + rng.Normal(tint),
                                  lift + rng.Normal(tint)}));
                strokes.push_back(TraceStroke(soft, grad, canvas, flow, set, x, y, radius, c));
            }
        }
        // Shuffles the strokes (Fisher-Yates); in grid order each row would overlap the one above
        // like roof tiles. Int excludes its upper bound, so the index stays below i.
        for (size_t i = strokes.size(); i > 1; --i) {
            std::swap(strokes[i - 1],
                      strokes[static_cast<size_t>(rng.Int(0, static_cast<int>(i)))]);
        }
        for (const Stroke& s : strokes) {
            if (set.chalk) {
                DrawChalkStroke(cr, s, rng);
            } else {
                DrawPaintStroke(cr, s, set, rng);
            }
        }
    }
    context.reset();
    Image out = Image::FromSurface(surface.get());
    return out;
}

}  // namespace pictures
