// Hair in front of and behind the head, hats and glasses. Head coordinates.
#include <cmath>
#include <vector>

#include "cairo_draw.h"
#include "painter_parts.h"

namespace pictures {

namespace {

// Paints hair, headscarves, glasses and hats with cairo around an origin at the head's centre, y
// growing downward, with most sizes given as multiples of the head's half width and half height.
// PaintHairBack supplies what lies behind the head, PaintHairFront and PaintAccessories what goes
// over it. A typical hair shape is built as a path, filled by FillHair with the path kept, and
// handed to Strands, which clips to that path and strokes random strands inside it. The current
// path is the link between these helpers, so their order matters.
constexpr double kTau = 6.283185307179586;

struct Point {
    double x;
    double y;
};

// Reads pts[0] unchecked, so the list must not be empty. LongBack and FrontLock pass 82 and 62
// points, down one edge and back up the other, which closes into a single loop.
void PolyPath(cairo_t* cr, const std::vector<Point>& pts) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

// Keeps the path unless told otherwise, because Strands usually clips to it next. top and bottom
// place the gradient's ends and need not match the shape, so pieces filled with the same pair
// agree in tone.
void FillHair(cairo_t* cr, const PortraitDesign& d, double top, double bottom,
              bool preserve = true) {
    FillLinear(cr, -d.headHalfWidth * 0.5, top, d.headHalfWidth * 0.4, bottom, Shade(d.hair, 0.12),
               Shade(d.hair, -0.3), preserve);
}

// Strands: curved strokes from `from` fanning toward points spread along a line, clipped to the
// current path.
void Strands(cairo_t* cr, const PortraitDesign& d, Random& rng, Point from, Point toA, Point toB,
             int count, double width, double wave = 0.0) {
    // Needs a current path on entry and leaves none on return: cairo_clip consumes it, and
    // cairo_restore brings back the old clip but not the path.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        // One random t picks the target anywhere between toA and toB. The start is jittered around
        // from, so the strands do not all grow out of a single point.
        double t = rng.Unit();
        Point to{toA.x + (toB.x - toA.x) * t, toA.y + (toB.y - toA.y) * t};
        Point start{from.x + rng.Normal(18), from.y + rng.Normal(10)};
        double bend = rng.Normal(40);
        double mx = (start.x + to.x) * 0.5 + bend;
        double my = (start.y + to.y) * 0.5;
        // A wavy strand is a quadratic curve sampled in 24 steps so that a sine can be added to
        // it; a plain one is a cubic with both control points at (mx, my). The same bend therefore
        // acts differently: 40 moves the middle of the strand by 20 in the first case, before the
        // sine, and by 30 in the second.
        if (wave > 0) {
            int steps = 24;
            cairo_move_to(cr, start.x, start.y);
            double phase = rng.Range(0, kTau);
            for (int k = 1; k <= steps; ++k) {
                double u = static_cast<double>(k) / steps;
                double x = (1 - u) * (1 - u) * start.x + 2 * u * (1 - u) * mx + u * u * to.x;
                double y = (1 - u) * (1 - u) * start.y + 2 * u * (1 - u) * my + u * u * to.y;
                // The factor u fades the wave in from nothing at the root to full strength at the
                // tip, so the strand still leaves from its start point. 9.0 radians make about 1.4
                // waves along its length.
                x += wave * std::sin(u * 9.0 + phase) * u;
                cairo_line_to(cr, x, y);
            }
        } else {
            cairo_move_to(cr, start.x, start.y);
            cairo_curve_to(cr, mx, my, mx, my, to.x, to.y);
        }
        // A nominal width of 4 comes out between 2.4 and 5.6.
        cairo_set_line_width(cr, width * rng.Range(0.6, 1.4));
        SetColour(cr, Shade(d.hair, rng.Range(-0.45, 0.4)), rng.Range(0.35, 0.75));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The hair covering the skull, down to the hairline.
void CapPath(cairo_t* cr, const PortraitDesign& d, double volume, double hairline, double sideY,
             double sweep) {
    // The path goes from the left side over the crown to the right, then back along the hairline.
    // volume is in plain units and moves just the outer edge: with a half height of 200 and a
    // volume of 22 the crown lies at -234. hairline is the y of the lower edge near the centre,
    // sideY the y where the cap ends at both sides. sweep shifts and tilts the lower edge; 0 makes
    // the cap symmetric.
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    cairo_move_to(cr, -a * 1.01 - volume * 0.4, sideY);
    cairo_curve_to(cr, -a * 1.1 - volume, -0.78 * b, -0.62 * a, -1.06 * b - volume, 0,
                   -1.06 * b - volume);
    cairo_curve_to(cr, 0.62 * a, -1.06 * b - volume, a * 1.1 + volume, -0.78 * b,
                   a * 1.01 + volume * 0.4, sideY);
    cairo_line_to(cr, 0.9 * a, sideY);
    cairo_curve_to(cr, 0.92 * a, -0.42 * b, 0.5 * a + sweep, hairline - 0.08 * b + sweep * 0.3,
                   sweep * 0.3, hairline);
    cairo_curve_to(cr, -0.5 * a + sweep, hairline - 0.08 * b - sweep * 0.6, -0.92 * a, -0.42 * b,
                   -0.9 * a, sideY);
    cairo_close_path(cr);
}

void LongBack(cairo_t* cr, const PortraitDesign& d, Random& rng, double length, double wave) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    std::vector<Point> pts;
    int n = 40;
    double phase = rng.Range(0, kTau);
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        // t runs from 0.5 * b above the head's centre down to length. With length at 1.95 * b, the
        // halfway point lies at 0.725 * b.
        double y = -0.5 * b + t * (length - -0.5 * b);
        double x = -a * (1.12 + 0.35 * t) - wave * std::sin(t * 10 + phase);
        pts.push_back({x, y});
    }
    for (int i = n; i >= 0; --i) {
        double t = static_cast<double>(i) / n;
        double y = -0.5 * b + t * (length - -0.5 * b);
        // The extra 1.3 in the phase stops the right edge from mirroring the left. Wave aside,
        // both edges widen from 1.12 * a at the top to 1.47 * a at the bottom.
        double x = a * (1.12 + 0.35 * t) + wave * std::sin(t * 10 + phase + 1.3);
        pts.push_back({x, y});
    }
    PolyPath(cr, pts);
    FillLinear(cr, 0, -b, 0, length, Shade(d.hair, -0.15), Shade(d.hair, -0.5), true);
    // The strands start around -b, above the outline's top edge at -0.5 * b, and the clip hides
    // that part, so they enter the shape already fanned out.
    Strands(cr, d, rng, {0, -b}, {-a * 1.5, length}, {a * 1.5, length}, 260, 5, wave * 0.6);
    cairo_new_path(cr);
}

// A lock falling in front of the shoulder on one side.
void FrontLock(cairo_t* cr, const PortraitDesign& d, Random& rng, double side, double length,
               double wave) {
    // side must be -1 or 1: it multiplies the whole x of each point, which mirrors the lock and
    // would otherwise also scale it.
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    std::vector<Point> pts;
    int n = 30;
    double phase = rng.Range(0, kTau);
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        double y = -0.8 * b + t * (length + 0.8 * b);
        // Without the wave, the inner edge starts at 0.9 * a, moves in to about 0.84 * a halfway
        // and ends near 1.05 * a. The outer edge goes from 1.1 * a to 1.42 * a, so the lock
        // broadens on its way down.
        double inner = 0.9 * a - 0.1 * a * std::sin(t * 3.1) + 0.15 * a * t * t;
        pts.push_back({side * (inner + wave * std::sin(t * 9 + phase)), y});
    }
    for (int i = n; i >= 0; --i) {
        double t = static_cast<double>(i) / n;
        double y = -0.8 * b + t * (length + 0.8 * b);
        double outer = 1.1 * a + 0.32 * a * t;
        // The 0.8 phase offset makes the two edges wave out of step, so the lock's thickness
        // varies instead of the whole lock shifting sideways.
        pts.push_back({side * (outer + wave * std::sin(t * 9 + phase + 0.8)), y});
    }
    PolyPath(cr, pts);
    FillHair(cr, d, -b, length);
    Strands(cr, d, rng, {side * 0.7 * a, -b}, {side * 0.9 * a, length}, {side * 1.45 * a, length},
            120, 4, wave * 0.8);
    cairo_new_path(cr);
}

// Three layers: a solid ellipse, 70 puffs centred on its rim to break up the smooth outline, and
// small open curls over the whole area. FillHair gets false here because no clip follows and the
// first puff has to begin with an empty path.
void CurlyCloud(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    double cy = -0.3 * b;
    double rx = 1.55 * a;
    double ry = 1.05 * b;
    EllipsePath(cr, 0, cy, rx, ry);
    FillHair(cr, d, -1.4 * b, 0.8 * b, false);
    for (int i = 0; i < 70; ++i) {
        double t = kTau * i / 70;
        double x = std::cos(t) * rx;
        double y = cy + std::sin(t) * ry;
        if (y > 0.75 * b) continue;
        double r = rng.Range(0.16, 0.26) * a;
        cairo_arc(cr, x, y, r, 0, kTau);
        FillRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.2, Shade(d.hair, rng.Range(-0.2, 0.2)), 1.0,
                   1.0);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 900; ++i) {
        double t = rng.Range(0, kTau);
        // The square root spreads the curls evenly by area. A draw of 0.25 becomes half the
        // radius, and that half encloses a quarter of the ellipse; the plain draw would crowd the
        // curls at the centre.
        double rr = std::sqrt(rng.Unit());
        double x = std::cos(t) * rx * rr;
        double y = cy + std::sin(t) * ry * rr;
        if (y > 0.75 * b) continue;
        double r = rng.Range(6, 14);
        // Any pair of angles is valid, since cairo_arc adds full turns to the second until it is
        // no longer below the first.
        cairo_arc(cr, x, y, r, rng.Range(0, kTau), rng.Range(0, kTau) + 3.5);
        cairo_set_line_width(cr, rng.Range(2.5, 5));
        SetColour(cr, Shade(d.hair, rng.Range(-0.5, 0.45)), 0.6);
        cairo_stroke(cr);
    }
}

// The hair colour serves as the cloth colour here and in HeadscarfFront, so both layers of the
// scarf change together.
void HeadscarfBack(cairo_t* cr, const PortraitDesign& d) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    cairo_move_to(cr, 0, -1.2 * b);
    cairo_curve_to(cr, 1.05 * a, -1.2 * b, 1.3 * a, -0.6 * b, 1.3 * a, 0.2 * b);
    cairo_curve_to(cr, 1.3 * a, 1.0 * b, 1.9 * a, 1.4 * b, 2.1 * a, 2.0 * b);
    cairo_line_to(cr, -2.1 * a, 2.0 * b);
    cairo_curve_to(cr, -1.9 * a, 1.4 * b, -1.3 * a, 1.0 * b, -1.3 * a, 0.2 * b);
    cairo_curve_to(cr, -1.3 * a, -0.6 * b, -1.05 * a, -1.2 * b, 0, -1.2 * b);
    cairo_close_path(cr);
    FillLinear(cr, -a, -b, a, 2 * b, Shade(d.hair, -0.1), Shade(d.hair, -0.45));
}

void HeadscarfFront(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    cairo_save(cr);
    // The outer edge and the face opening are drawn in the same direction, so the default winding
    // rule would fill the opening as well. Even-odd leaves it as a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, 0, -1.16 * b);
    cairo_curve_to(cr, 1.0 * a, -1.16 * b, 1.24 * a, -0.6 * b, 1.2 * a, 0.2 * b);
    cairo_curve_to(cr, 1.18 * a, 0.9 * b, 1.6 * a, 1.3 * b, 1.85 * a, 1.75 * b);
    cairo_curve_to(cr, 0.9 * a, 2.0 * b, -0.9 * a, 2.0 * b, -1.85 * a, 1.75 * b);
    cairo_curve_to(cr, -1.6 * a, 1.3 * b, -1.18 * a, 0.9 * b, -1.2 * a, 0.2 * b);
    cairo_curve_to(cr, -1.24 * a, -0.6 * b, -1.0 * a, -1.16 * b, 0, -1.16 * b);
    cairo_close_path(cr);
    // The opening for the face.
    cairo_move_to(cr, 0, -0.6 * b);
    cairo_curve_to(cr, 0.6 * a, -0.6 * b, 0.92 * a, -0.3 * b, 0.9 * a, 0.25 * b);
    cairo_curve_to(cr, 0.88 * a, 0.7 * b, 0.45 * a, 1.02 * b, 0, 1.02 * b);
    cairo_curve_to(cr, -0.45 * a, 1.02 * b, -0.88 * a, 0.7 * b, -0.9 * a, 0.25 * b);
    cairo_curve_to(cr, -0.92 * a, -0.3 * b, -0.6 * a, -0.6 * b, 0, -0.6 * b);
    cairo_close_path(cr);
    FillLinear(cr, -1.2 * a, -b, 1.2 * a, 1.5 * b, Shade(d.hair, 0.2), Shade(d.hair, -0.3), true);
    // The clip obeys the same even-odd rule, so the folds and the border below cannot spill onto
    // the face. The final restore drops both the clip and the rule.
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 14; ++i) {
        double side = i % 2 == 0 ? -1.0 : 1.0;
        double x0 = side * rng.Range(0.7, 1.2) * a;
        cairo_move_to(cr, x0, rng.Range(-0.9, 0.3) * b);
        cairo_curve_to(cr, x0 + side * 0.1 * a, 0.6 * b, x0 + side * 0.3 * a, 1.1 * b,
                       x0 + side * rng.Range(0.3, 0.8) * a, 1.9 * b);
        cairo_set_line_width(cr, rng.Range(8, 18));
        SetColour(cr, Shade(d.hair, -0.45), 0.35);
        cairo_stroke(cr);
    }
    // Border along the face.
    cairo_move_to(cr, 0, -0.64 * b);
    cairo_curve_to(cr, 0.64 * a, -0.64 * b, 0.97 * a, -0.3 * b, 0.95 * a, 0.25 * b);
    cairo_curve_to(cr, 0.93 * a, 0.72 * b, 0.48 * a, 1.07 * b, 0, 1.07 * b);
    cairo_curve_to(cr, -0.48 * a, 1.07 * b, -0.93 * a, 0.72 * b, -0.95 * a, 0.25 * b);
    cairo_curve_to(cr, -0.97 * a, -0.3 * b, -0.64 * a, -0.64 * b, 0, -0.64 * b);
    cairo_set_line_width(cr, 16);
    SetColour(cr, d.hatColour, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws from the top down, so each plait overlaps the one above. For a length of 1.75 * b the
// centres are 0.16 * b apart while an untilted ellipse is 0.18 * b thick, which leaves no gaps.
void Braid(cairo_t* cr, const PortraitDesign& d, double side, double length) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    int plaits = 11;
    for (int i = 0; i < plaits; ++i) {
        // Dividing by plaits - 1 puts the first plait at t = 0 and the last at t = 1. It also
        // means that plaits must be at least 2.
        double t = static_cast<double>(i) / (plaits - 1);
        double y = 0.15 * b + t * (length - 0.15 * b);
        double x = side * (1.0 * a + 0.08 * a * t);
        double w = 0.2 * a * (1.0 - 0.35 * t);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, (i % 2 == 0 ? 0.5 : -0.5));
        EllipsePath(cr, 0, 0, w, 0.09 * b);
        // Restoring before the fill is deliberate in effect: the path keeps its tilt, while the
        // gradient below can use plain head coordinates for x and y.
        cairo_restore(cr);
        FillLinear(cr, x - w, y - 20, x + w, y + 20, Shade(d.hair, 0.25), Shade(d.hair, -0.35),
                   true);
        cairo_set_line_width(cr, 2.5);
        SetColour(cr, Shade(d.hair, -0.6), 0.8);
        cairo_stroke(cr);
    }
    EllipsePath(cr, side * 1.06 * a, length + 0.08 * b, 0.08 * a, 0.05 * b);
    SetColour(cr, d.hatColour);
    cairo_fill(cr);
}

}  // namespace

// Styles with no hair behind the head, such as Short, Braids and Bald, reach the default, which
// draws nothing and leaves rng untouched.
void PaintHairBack(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    switch (d.hairStyle) {
        case HairStyle::LongStraight:
            LongBack(cr, d, rng, 1.95 * b, 0.0);
            break;
        case HairStyle::LongWavy:
            LongBack(cr, d, rng, 1.9 * b, 22.0);
            break;
        case HairStyle::Bob: {
            // Ends at 0.85 * b, level with the side panels of the front layer, which end between
            // 0.82 * b and 0.86 * b, so the two read as one cut.
            cairo_move_to(cr, -1.2 * a, -0.4 * b);
            cairo_curve_to(cr, -1.3 * a, 0.3 * b, -1.25 * a, 0.7 * b, -1.15 * a, 0.85 * b);
            cairo_line_to(cr, 1.15 * a, 0.85 * b);
            cairo_curve_to(cr, 1.25 * a, 0.7 * b, 1.3 * a, 0.3 * b, 1.2 * a, -0.4 * b);
            cairo_close_path(cr);
            FillLinear(cr, 0, -b, 0, b, Shade(d.hair, -0.2), Shade(d.hair, -0.5));
            break;
        }
        case HairStyle::Curly:
            CurlyCloud(cr, d, rng);
            break;
        case HairStyle::Bun: {
            double cx = 0.08 * a;
            double cy = -1.18 * b;
            cairo_arc(cr, cx, cy, 0.42 * a, 0, kTau);
            FillHair(cr, d, cy - 0.42 * a, cy + 0.42 * a);
            cairo_save(cr);
            cairo_clip(cr);
            cairo_set_line_width(cr, 4);
            for (int i = 0; i < 40; ++i) {
                // The arcs share the bun's centre and turn through 1.5 to 3.5 radians, so they
                // look like wound hair. At the largest radius half the line would fall outside the
                // bun, and the clip removes it.
                double r = rng.Range(0.1, 0.42) * a;
                double s = rng.Range(0, kTau);
                cairo_arc(cr, cx, cy, r, s, s + rng.Range(1.5, 3.5));
                SetColour(cr, Shade(d.hair, rng.Range(-0.45, 0.35)), 0.6);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
            break;
        }
        case HairStyle::Ponytail: {
            // The tail hangs on the right side only, from -0.75 * b down to 1.45 * b. The wave of
            // 6 passed to Strands selects its sampled, wavy branch.
            cairo_move_to(cr, 0.75 * a, -0.75 * b);
            cairo_curve_to(cr, 1.6 * a, -0.7 * b, 1.55 * a, 0.4 * b, 1.35 * a, 1.45 * b);
            cairo_curve_to(cr, 1.25 * a, 0.8 * b, 1.05 * a, 0.0, 0.8 * a, -0.35 * b);
            cairo_close_path(cr);
            FillHair(cr, d, -b, 1.4 * b);
            Strands(cr, d, rng, {0.85 * a, -0.7 * b}, {1.2 * a, 1.4 * b}, {1.4 * a, 1.4 * b}, 80, 4,
                    6);
            cairo_new_path(cr);
            break;
        }
        case HairStyle::Headscarf:
            HeadscarfBack(cr, d);
            break;
        default:
            break;
    }
}

// Each style sets its look mainly through CapPath's arguments, then fills the cap and adds
// strands. There is no default, so an unlisted style draws nothing.
void PaintHairFront(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    switch (d.hairStyle) {
        case HairStyle::Short:
            CapPath(cr, d, 22, -0.56 * b, -0.2 * b, 0);
            FillHair(cr, d, -1.2 * b, -0.3 * b);
            Strands(cr, d, rng, {0, -1.2 * b}, {-1.1 * a, -0.3 * b}, {1.1 * a, -0.3 * b}, 220, 4);
            cairo_new_path(cr);
            break;
        case HairStyle::SidePart:
            // A negative sweep pulls the hairline to the left, by 0.3 * 0.35 * a at its middle
            // point, which makes the cap lopsided.
            CapPath(cr, d, 38, -0.5 * b, -0.15 * b, -0.35 * a);
            FillHair(cr, d, -1.2 * b, -0.3 * b);
            Strands(cr, d, rng, {-0.45 * a, -1.15 * b}, {0.2 * a, -0.4 * b}, {1.2 * a, -0.2 * b},
                    200, 4.5);
            Strands(cr, d, rng, {-0.45 * a, -1.15 * b}, {-1.2 * a, -0.2 * b}, {-0.8 * a, -0.45 * b},
                    80, 4.5);
            cairo_new_path(cr);
            break;
        case HairStyle::LongStraight:
        case HairStyle::LongWavy: {
            double wave = d.hairStyle == HairStyle::LongWavy ? 18.0 : 0.0;
            // The cap reaches down to 0.1 * b at the sides, well below where the front locks begin
            // at -0.8 * b. The locks are painted after it and so cover its lower corners.
            CapPath(cr, d, 30, -0.55 * b, 0.1 * b, 0.15 * a);
            FillHair(cr, d, -1.2 * b, -0.3 * b);
            Strands(cr, d, rng, {0.1 * a, -1.15 * b}, {-1.15 * a, -0.1 * b}, {1.15 * a, -0.1 * b},
                    220, 4, wave * 0.4);
            cairo_new_path(cr);
            // The two locks have slightly different lengths, and each draws its own phase from
            // rng, so they do not mirror each other.
            FrontLock(cr, d, rng, -1.0, 1.7 * b, wave);
            FrontLock(cr, d, rng, 1.0, 1.6 * b, wave);
            break;
        }
        case HairStyle::Bob: {
            CapPath(cr, d, 34, -0.3 * b, -0.1 * b, 0);
            FillHair(cr, d, -1.2 * b, -0.3 * b);
            Strands(cr, d, rng, {0, -1.2 * b}, {-0.9 * a, -0.3 * b}, {0.9 * a, -0.3 * b}, 220, 4);
            cairo_new_path(cr);
            for (double side : {-1.0, 1.0}) {
                // These panels hang over the cap's ends at the sides. Each is filled and cleared
                // within its own pass, so the second side starts from an empty path.
                cairo_move_to(cr, side * 0.92 * a, -0.5 * b);
                cairo_curve_to(cr, side * 0.85 * a, 0.2 * b, side * 0.9 * a, 0.6 * b,
                               side * 0.82 * a, 0.82 * b);
                cairo_line_to(cr, side * 1.22 * a, 0.86 * b);
                cairo_curve_to(cr, side * 1.3 * a, 0.3 * b, side * 1.25 * a, -0.3 * b,
                               side * 1.05 * a, -0.6 * b);
                cairo_close_path(cr);
                FillHair(cr, d, -0.6 * b, 0.9 * b);
                Strands(cr, d, rng, {side * 0.9 * a, -0.9 * b}, {side * 0.85 * a, 0.86 * b},
                        {side * 1.25 * a, 0.86 * b}, 70, 4);
                cairo_new_path(cr);
            }
            break;
        }
        case HairStyle::Curly:
            for (int i = 0; i < 26; ++i) {
                double t = static_cast<double>(i) / 25;
                double x = (t - 0.5) * 2 * 0.95 * a;
                // The cosine arches the row of curls: about -0.65 * b in the middle and -0.56 * b
                // at the ends, before the random jitter.
                double y = -0.55 * b - 0.1 * b * std::cos((t - 0.5) * 3.0) + rng.Normal(6);
                double r = rng.Range(0.09, 0.15) * a;
                cairo_arc(cr, x, y, r, 0, kTau);
                FillRadial(cr, x - r * 0.3, y - r * 0.4, r * 1.3,
                           Shade(d.hair, rng.Range(-0.1, 0.25)), 1.0, 1.0);
                // A partial circle of 4.5 radians at 0.55 of the radius marks the turn of the curl
                // inside each puff.
                cairo_arc(cr, x, y, r * 0.55, 0, 4.5);
                cairo_set_line_width(cr, 3);
                SetColour(cr, Shade(d.hair, -0.5), 0.7);
                cairo_stroke(cr);
            }
            break;
        case HairStyle::Bun:
        case HairStyle::Ponytail:
            // Both styles share this cap. Its volume of 10 is the smallest used here, so the hair
            // lies close to the skull, and the strands start above the crown at -1.3 * b.
            CapPath(cr, d, 10, -0.58 * b, -0.15 * b, 0.1 * a);
            FillHair(cr, d, -1.1 * b, -0.3 * b);
            Strands(cr, d, rng, {0.3 * a, -1.3 * b}, {-1.05 * a, -0.2 * b}, {1.05 * a, -0.5 * b},
                    240, 3.5);
            cairo_new_path(cr);
            break;
        case HairStyle::Braids:
            CapPath(cr, d, 14, -0.55 * b, -0.05 * b, 0);
            FillHair(cr, d, -1.1 * b, -0.3 * b);
            Strands(cr, d, rng, {0, -1.15 * b}, {-1.05 * a, -0.05 * b}, {-0.3 * a, -0.55 * b}, 130,
                    3.5);
            Strands(cr, d, rng, {0, -1.15 * b}, {1.05 * a, -0.05 * b}, {0.3 * a, -0.55 * b}, 130,
                    3.5);
            cairo_new_path(cr);
            // The parting is drawn in a skin shade after the strands, which would otherwise cover
            // it.
            cairo_move_to(cr, 0, -1.12 * b);
            cairo_line_to(cr, 0, -0.6 * b);
            cairo_set_line_width(cr, 3);
            SetColour(cr, Shade(d.skin, -0.2), 0.8);
            cairo_stroke(cr);
            Braid(cr, d, -1.0, 1.75 * b);
            Braid(cr, d, 1.0, 1.7 * b);
            break;
        case HairStyle::Bald:
            for (double side : {-1.0, 1.0}) {
                // What remains is a narrow strip at each side, between 0.9 * a and 1.08 * a from
                // the centre.
                cairo_move_to(cr, side * 0.96 * a, -0.45 * b);
                cairo_curve_to(cr, side * 1.08 * a, -0.3 * b, side * 1.06 * a, 0.0, side * 0.98 * a,
                               0.12 * b);
                cairo_line_to(cr, side * 0.9 * a, 0.1 * b);
                cairo_curve_to(cr, side * 0.93 * a, -0.1 * b, side * 0.95 * a, -0.3 * b,
                               side * 0.9 * a, -0.42 * b);
                cairo_close_path(cr);
                FillHair(cr, d, -0.5 * b, 0.2 * b);
            }
            Glow(cr, -0.3 * a, -0.8 * b, 0.35 * a, {1, 1, 1}, 0.35);
            break;
        case HairStyle::Headscarf:
            HeadscarfFront(cr, d, rng);
            break;
    }
}

// Takes no random source, so the result depends on the design alone. Glasses come before the hat,
// so a beret or cap covers them wherever they overlap.
void PaintAccessories(cairo_t* cr, const PortraitDesign& d) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    double s = FeatureShift(d);
    if (d.glasses != Glasses::None) {
        double cy = -0.02 * b;
        double w = 0.26 * a;
        double h = 0.15 * b;
        for (double side : {-1.0, 1.0}) {
            // The shift s moves both lenses and the bridge together. The outer ends of the arms
            // stay at 0.98 * a, so they remain at the sides of the head and the arms change length
            // instead.
            double cx = side * 0.37 * a + s;
            if (d.glasses == Glasses::Round) {
                cairo_arc(cr, cx, cy, w, 0, kTau);
            } else {
                double r = 14;
                double x0 = cx - w;
                double y0 = cy - h;
                // Starts afresh so that no line joins the first corner to an earlier point.
                // cairo_arc itself draws the straight edges between the corners. The fixed radius
                // of 14 needs w and h to be at least 14, so a must be about 54 or more and b about
                // 94.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x0 + 2 * w - r, y0 + r, r, -1.5708, 0);
                cairo_arc(cr, x0 + 2 * w - r, y0 + 2 * h - r, r, 0, 1.5708);
                cairo_arc(cr, x0 + r, y0 + 2 * h - r, r, 1.5708, 3.1416);
                cairo_arc(cr, x0 + r, y0 + r, r, 3.1416, 4.7124);
                cairo_close_path(cr);
            }
            if (d.glasses == Glasses::Sun) {
                FillLinear(cr, cx, cy - h, cx, cy + h, Hex(0x2A2F3A), Hex(0x0E1016), true);
                cairo_set_line_width(cr, 6);
            } else {
                SetColour(cr, {1, 1, 1}, 0.12);
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 5);
            }
            // The lens path was kept by either fill above, so this stroke draws the frame around
            // it. The frame takes hatColour even when no hat is worn.
            SetColour(cr, d.hatColour);
            cairo_stroke(cr);
            if (d.glasses == Glasses::Sun) {
                cairo_move_to(cr, cx - w * 0.5, cy - h * 0.4);
                cairo_line_to(cr, cx - w * 0.1, cy - h * 0.7);
                cairo_set_line_width(cr, 6);
                SetColour(cr, {1, 1, 1}, 0.45);
                cairo_stroke(cr);
            }
            cairo_move_to(cr, cx + side * w, cy - h * 0.3);
            cairo_line_to(cr, side * 0.98 * a, cy - h * 0.1);
            cairo_set_line_width(cr, 5);
            SetColour(cr, d.hatColour);
            cairo_stroke(cr);
        }
        // The bridge spans the inner lens edges, from s - 0.11 * a to s + 0.11 * a. It sets no
        // width or colour of its own and uses those left by the last arm, 5 units in hatColour.
        cairo_move_to(cr, s - 0.37 * a + w, cy - h * 0.2);
        cairo_curve_to(cr, s - 0.05 * a, cy - h * 0.6, s + 0.05 * a, cy - h * 0.6, s + 0.37 * a - w,
                       cy - h * 0.2);
        cairo_stroke(cr);
    }
    if (d.hat == Hat::Beret) {
        // Everything up to the restore is in the beret's own coordinates, centred on it and tilted
        // by 0.18 radians, about 10 degrees, so the shape, gradient and stalk tilt together.
        cairo_save(cr);
        cairo_translate(cr, 0.2 * a, -0.98 * b);
        cairo_rotate(cr, 0.18);
        EllipsePath(cr, 0, 0, 1.18 * a, 0.34 * b);
        FillLinear(cr, 0, -0.34 * b, 0, 0.34 * b, Shade(d.hatColour, 0.15),
                   Shade(d.hatColour, -0.35), true);
        cairo_set_line_width(cr, 4);
        SetColour(cr, Shade(d.hatColour, -0.5), 0.7);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, -0.32 * b);
        cairo_line_to(cr, 6, -0.42 * b);
        cairo_set_line_width(cr, 10);
        SetColour(cr, Shade(d.hatColour, -0.3));
        cairo_stroke(cr);
        cairo_restore(cr);
    } else if (d.hat == Hat::Cap) {
        cairo_move_to(cr, -1.12 * a, -0.5 * b);
        cairo_curve_to(cr, -1.15 * a, -1.25 * b, 1.15 * a, -1.3 * b, 1.12 * a, -0.5 * b);
        cairo_curve_to(cr, 0.5 * a, -0.62 * b, -0.5 * a, -0.62 * b, -1.12 * a, -0.5 * b);
        cairo_close_path(cr);
        FillLinear(cr, -a, -1.2 * b, a, -0.5 * b, Shade(d.hatColour, 0.15),
                   Shade(d.hatColour, -0.35));
        // The brim is painted over the crown's lower edge. At the centre it spans from -0.64 * b
        // to -0.40 * b, while the crown ends at about -0.59 * b, so the join is hidden.
        cairo_move_to(cr, -1.15 * a, -0.52 * b);
        cairo_curve_to(cr, -0.5 * a, -0.68 * b, 0.5 * a, -0.68 * b, 1.15 * a, -0.52 * b);
        cairo_curve_to(cr, 0.7 * a, -0.36 * b, -0.7 * a, -0.36 * b, -1.15 * a, -0.52 * b);
        cairo_close_path(cr);
        SetColour(cr, Shade(d.hatColour, -0.4));
        cairo_fill(cr);
        cairo_set_line_width(cr, 3);
        SetColour(cr, Shade(d.hatColour, 0.3), 0.6);
        for (int i = 0; i < 5; ++i) {
            // Five seams, with x from -0.76 * a to 0.76 * a. Scaling x by 0.3 at the top draws
            // them together near the crown.
            double x = (i - 2) * 0.38 * a;
            cairo_move_to(cr, x * 0.3, -1.12 * b);
            cairo_curve_to(cr, x * 0.8, -0.9 * b, x, -0.7 * b, x * 1.05, -0.6 * b);
        }
        cairo_stroke(cr);
    }
}

}  // namespace pictures
