// The face: ears, skin with its modelling, eyes, brows, nose, mouth and facial hair.
// Head coordinates: origin at the head centre, a = half width, b = half height.
#include <cmath>

#include "cairo_draw.h"
#include "painter_parts.h"

namespace pictures {

namespace {

// Paints a face in layers with Cairo, each new layer covering part of the last, so the call order
// in PaintFace decides what stays visible. Ears go down first, then the shaded skin, eyes and
// brows, nose, beard or scruff, mouth and finally the moustache. Every part scales with the head's
// half width and half height and moves sideways by its own multiple of FeatureShift. Mirrored
// parts take side as -1 or 1 and multiply their x offsets by it. The beard and scruff also draw
// from the caller's random generator.
constexpr double kTau = 6.283185307179586;

void Ears(cairo_t* cr, const PortraitDesign& d) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    for (double side : {-1.0, 1.0}) {
        // The ear spans 0.83 to 1.11 of the half width, so its inner part is hidden once the skin
        // is painted over it. The small factor 0.3 moves ears far less than the eyes, which helps
        // the head look turned.
        double cx = side * 0.97 * a + FeatureShift(d) * 0.3;
        double cy = 0.06 * b;
        EllipsePath(cr, cx, cy, 0.14 * a, 0.2 * b);
        // The gradient runs outwards on both sides because its x offsets carry side, so the outer
        // edge is the darker one.
        FillLinear(cr, cx - side * 20, cy, cx + side * 25, cy, Shade(d.skin, -0.12),
                   Shade(d.skin, -0.35));
        EllipsePath(cr, cx + side * 5, cy, 0.07 * a, 0.12 * b);
        SetColour(cr, Shade(d.skin, -0.45), 0.45);
        cairo_fill(cr);
        if (d.earrings) {
            cairo_arc(cr, cx + side * 2, cy + 0.22 * b, 11, 0, kTau);
            FillRadial(cr, cx - 3, cy + 0.22 * b - 4, 13, d.earringColour, 1.0, 0.9);
            cairo_arc(cr, cx + side * 2, cy + 0.22 * b + 26, 15, 0, kTau);
            FillRadial(cr, cx - 4, cy + 0.22 * b + 20, 18, Shade(d.earringColour, 0.2), 1.0, 0.85);
        }
    }
}

// cx - side * w is the corner next to the nose and cx + side * w the outer one. The function only
// appends the closed path, leaving the caller to fill or clip it.
void EyeShape(cairo_t* cr, double cx, double cy, double w, double h, double side) {
    // Almond with the outer corner slightly higher.
    cairo_move_to(cr, cx - side * w, cy + h * 0.1);
    cairo_curve_to(cr, cx - side * w * 0.4, cy - h * 1.25, cx + side * w * 0.5, cy - h * 1.2,
                   cx + side * w, cy - h * 0.15);
    cairo_curve_to(cr, cx + side * w * 0.45, cy + h * 0.95, cx - side * w * 0.5, cy + h * 0.95,
                   cx - side * w, cy + h * 0.1);
    cairo_close_path(cr);
}

void Eye(cairo_t* cr, const PortraitDesign& d, double side) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    double cx = side * 0.37 * a + FeatureShift(d);
    double cy = -0.02 * b;
    // Turning widens one eye and narrows the other: turn 0.5 makes the eye with side 1 wider by 9
    // percent and the other narrower by 9.
    double w = 0.19 * a * (1.0 + 0.18 * side * d.turn);
    double h = 0.085 * b;
    // Socket shadow.
    Glow(cr, cx, cy - h * 0.3, w * 1.6, Shade(d.skin, -0.45), 0.35);
    EyeShape(cr, cx, cy, w, h, side);
    SetColour(cr, Hex(0xF4EFE8));
    // The path is kept because the clip below uses the same outline. Until the restore, iris,
    // pupil and lid shadow cannot spill onto the skin.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    double ix = cx + d.turn * w * 0.25;
    double iy = cy - h * 0.05;
    // The iris reaches from cy - h to cy + 0.9 * h, a little more than the lids leave open, so the
    // clip trims it at top and bottom.
    double ir = h * 0.95;
    cairo_arc(cr, ix, iy, ir, 0, kTau);
    FillRadial(cr, ix, iy, ir, d.eyes, 1.0, 1.0);
    cairo_arc(cr, ix, iy, ir, 0, kTau);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Shade(d.eyes, -0.6));
    cairo_stroke(cr);
    cairo_arc(cr, ix, iy, ir * 0.45, 0, kTau);
    SetColour(cr, Hex(0x120C0A));
    cairo_fill(cr);
    // The catch light sits at the upper left of both irises, whatever the light angle is.
    cairo_arc(cr, ix - ir * 0.35, iy - ir * 0.35, ir * 0.2, 0, kTau);
    SetColour(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
    // Shadow of the upper lid on the eyeball.
    cairo_rectangle(cr, cx - w * 1.2, cy - h * 1.4, w * 2.4, h * 0.9);
    SetColour(cr, Shade(d.skin, -0.5), 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    // Lash line and crease.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - side * w, cy + h * 0.1);
    // The control points repeat the upper edge of EyeShape so that the line hugs the lid; only the
    // end differs, running 8 percent further out and higher. Change the two curves together.
    cairo_curve_to(cr, cx - side * w * 0.4, cy - h * 1.25, cx + side * w * 0.5, cy - h * 1.2,
                   cx + side * w * 1.08, cy - h * 0.3);
    cairo_set_line_width(cr, 5.5);
    SetColour(cr, Hex(0x1C1412));
    cairo_stroke(cr);
    cairo_move_to(cr, cx - side * w * 0.8, cy - h * 1.0);
    cairo_curve_to(cr, cx - side * w * 0.3, cy - h * 1.9, cx + side * w * 0.5, cy - h * 1.8,
                   cx + side * w * 0.95, cy - h * 0.9);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Shade(d.skin, -0.45), 0.7);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - side * w * 0.8, cy + h * 0.55);
    cairo_curve_to(cr, cx - side * w * 0.3, cy + h * 1.05, cx + side * w * 0.4, cy + h * 1.0,
                   cx + side * w * 0.9, cy + h * 0.2);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Shade(d.skin, -0.35), 0.6);
    cairo_stroke(cr);
}

void Brow(cairo_t* cr, const PortraitDesign& d, double side) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    double s = FeatureShift(d);
    // With these two styles the brows use a fixed brown instead of the hair colour.
    Colour c = d.hairStyle == HairStyle::Bald || d.hairStyle == HairStyle::Headscarf ? Hex(0x3A2A20)
                                                                                     : d.hair;
    c = Shade(c, -0.25);
    double x0 = side * 0.13 * a + s;
    double x1 = side * 0.62 * a + s;
    double y0 = -0.19 * b;
    cairo_move_to(cr, x0, y0 + 6);
    // The upper edge runs outwards and the lower edge back. They meet in a point at x1 but stay
    // apart at x0, so the brow tapers away from the nose.
    cairo_curve_to(cr, x0 + side * 0.15 * a, y0 - 0.07 * b, x1 - side * 0.2 * a, y0 - 0.08 * b, x1,
                   y0 + 0.01 * b);
    cairo_curve_to(cr, x1 - side * 0.2 * a, y0 - 0.04 * b, x0 + side * 0.15 * a, y0 - 0.02 * b, x0,
                   y0 + 0.045 * b);
    cairo_close_path(cr);
    SetColour(cr, c);
    cairo_fill(cr);
}

void Nose(cairo_t* cr, const PortraitDesign& d) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    // The nose shifts by 1.4 times the feature shift, more than eyes at 1.0 and mouth at 1.1, so
    // it appears to stand out from the face when the head turns.
    double s = FeatureShift(d) * 1.4;
    // A negative cosine means light from the left, so the shadow goes to the right. The highlight
    // at the end of the function uses the opposite sign.
    double shadowSide = std::cos(d.lightAngle) < 0 ? 1.0 : -1.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Shadow along the far side of the bridge.
    cairo_move_to(cr, s + shadowSide * 0.1 * a, -0.1 * b);
    cairo_curve_to(cr, s + shadowSide * 0.12 * a, 0.08 * b, s + shadowSide * 0.16 * a, 0.22 * b,
                   s + shadowSide * 0.19 * a, 0.33 * b);
    cairo_set_line_width(cr, 14);
    SetColour(cr, Shade(d.skin, -0.35), 0.35);
    cairo_stroke(cr);
    // Base of the nose and nostrils.
    cairo_move_to(cr, s - 0.2 * a, 0.33 * b);
    cairo_curve_to(cr, s - 0.12 * a, 0.43 * b, s + 0.12 * a, 0.43 * b, s + 0.2 * a, 0.33 * b);
    cairo_set_line_width(cr, 4);
    SetColour(cr, Shade(d.skin, -0.45), 0.8);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        EllipsePath(cr, s + side * 0.09 * a, 0.37 * b, 0.055 * a, 0.022 * b);
        SetColour(cr, Mix(d.skin, Hex(0x3A1A12), 0.6), 0.7);
        cairo_fill(cr);
    }
    Glow(cr, s - shadowSide * 0.03 * a, 0.28 * b, 0.1 * a, Shade(d.skin, 0.5), 0.5);
}

void Mouth(cairo_t* cr, const PortraitDesign& d) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    double s = FeatureShift(d) * 1.1;
    double my = 0.6 * b;
    // A smile widens the mouth and raises its corners: at smile 1 the half width grows from 0.3 to
    // 0.375 of a. At 0 the line between the lips is flat.
    double mw = 0.3 * a * (1.0 + 0.25 * d.smile);
    double lift = d.smile * 0.035 * b;
    Colour lip = d.lips;
    // Upper lip with its bow.
    cairo_move_to(cr, s - mw, my - lift);
    cairo_curve_to(cr, s - mw * 0.6, my - 0.05 * b, s - mw * 0.25, my - 0.085 * b, s,
                   my - 0.06 * b);
    cairo_curve_to(cr, s + mw * 0.25, my - 0.085 * b, s + mw * 0.6, my - 0.05 * b, s + mw,
                   my - lift);
    // This curve is drawn three times: as the lower edge of the upper lip, the upper edge of the
    // lower lip and, slightly longer, the parting line. Keep them alike, or skin shows between the
    // lips.
    cairo_curve_to(cr, s + mw * 0.5, my + lift * 0.5, s - mw * 0.5, my + lift * 0.5, s - mw,
                   my - lift);
    cairo_close_path(cr);
    SetColour(cr, Shade(lip, -0.18));
    cairo_fill(cr);
    // Lower lip.
    cairo_move_to(cr, s - mw, my - lift);
    cairo_curve_to(cr, s - mw * 0.5, my + lift * 0.5, s + mw * 0.5, my + lift * 0.5, s + mw,
                   my - lift);
    cairo_curve_to(cr, s + mw * 0.6, my + 0.1 * b, s - mw * 0.6, my + 0.1 * b, s - mw, my - lift);
    cairo_close_path(cr);
    FillLinear(cr, 0, my, 0, my + 0.09 * b, Shade(lip, 0.12), Shade(lip, -0.12));
    Glow(cr, s - mw * 0.2, my + 0.045 * b, mw * 0.35, Shade(lip, 0.55), 0.45);
    // Parting line.
    cairo_move_to(cr, s - mw * 1.04, my - lift * 1.2);
    cairo_curve_to(cr, s - mw * 0.5, my + lift * 0.5, s + mw * 0.5, my + lift * 0.5, s + mw * 1.04,
                   my - lift * 1.2);
    cairo_set_line_width(cr, 3.5);
    SetColour(cr, Shade(lip, -0.6));
    cairo_stroke(cr);
    // Shadow under the lower lip.
    Glow(cr, s, my + 0.14 * b, mw * 0.5, Shade(d.skin, -0.4), 0.35);
}

void Beard(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    double s = FeatureShift(d);
    Colour c = d.hair;
    // The outer edge goes from the left ear round the chin to the right ear, and the inner edge
    // returns across the cheeks. The chin point at 1.12 * b lies below the face outline, so the
    // beard hangs over it.
    cairo_move_to(cr, -0.97 * a, 0.05 * b);
    cairo_curve_to(cr, -0.95 * a, 0.55 * b, -0.7 * a, 0.95 * b, s, 1.12 * b);
    cairo_curve_to(cr, 0.7 * a, 0.95 * b, 0.95 * a, 0.55 * b, 0.97 * a, 0.05 * b);
    cairo_curve_to(cr, 0.8 * a, 0.3 * b, 0.55 * a, 0.4 * b, s + 0.25 * a, 0.45 * b);
    cairo_curve_to(cr, s + 0.1 * a, 0.42 * b, s - 0.1 * a, 0.42 * b, s - 0.25 * a, 0.45 * b);
    cairo_curve_to(cr, -0.55 * a, 0.4 * b, -0.8 * a, 0.3 * b, -0.97 * a, 0.05 * b);
    cairo_close_path(cr);
    // Passing true keeps the path so that it can become the clip for the hairs.
    FillLinear(cr, 0, 0.1 * b, 0, 1.1 * b, Shade(c, 0.05), Shade(c, -0.3), true);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 420; ++i) {
        double x = rng.Range(-a, a);
        double y = rng.Range(0.05 * b, 1.15 * b);
        double len = rng.Range(12, 26);
        // 1.57 points straight down. The x term tilts hairs toward the middle: at x = a the angle
        // is 2.07, which leans left, and at x = -a it is 1.07, which leans right.
        double ang = 1.57 + (x / a) * 0.5 + rng.Normal(0.15);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(ang) * len, y + std::sin(ang) * len);
        cairo_set_line_width(cr, rng.Range(2, 4));
        SetColour(cr, Shade(c, rng.Range(-0.45, 0.35)), 0.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Moustache(cairo_t* cr, const PortraitDesign& d) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    double s = FeatureShift(d) * 1.1;
    double my = 0.52 * b;
    // The tips lie at 0.52 * b + 0.08 * b = 0.6 * b, level with the centre line used in Mouth. A
    // change to either height should keep them matched.
    cairo_move_to(cr, s, my - 0.06 * b);
    cairo_curve_to(cr, s + 0.2 * a, my - 0.1 * b, s + 0.38 * a, my - 0.04 * b, s + 0.42 * a,
                   my + 0.08 * b);
    cairo_curve_to(cr, s + 0.3 * a, my + 0.04 * b, s + 0.15 * a, my + 0.05 * b, s, my + 0.03 * b);
    cairo_curve_to(cr, s - 0.15 * a, my + 0.05 * b, s - 0.3 * a, my + 0.04 * b, s - 0.42 * a,
                   my + 0.08 * b);
    cairo_curve_to(cr, s - 0.38 * a, my - 0.04 * b, s - 0.2 * a, my - 0.1 * b, s, my - 0.06 * b);
    cairo_close_path(cr);
    FillLinear(cr, 0, my - 0.08 * b, 0, my + 0.08 * b, Shade(d.hair, 0.1), Shade(d.hair, -0.35));
}

void Scruff(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    for (int i = 0; i < 2600; ++i) {
        double x = rng.Range(-a, a);
        double y = rng.Range(0.3 * b, 1.05 * b);
        double u = x / a;
        // The upper limit is an arch that dips in the middle: 0.42 * b at the centre and 0.32 * b
        // at the edges, so stubble climbs higher near the ears.
        double top = 0.32 * b + 0.1 * b * (1 - u * u);
        // Dots above the limit or in a box around the mouth are dropped, not retried, so fewer
        // than 2600 are painted.
        if (y < top ||
            (std::fabs(x - FeatureShift(d)) < 0.33 * a && std::fabs(y - 0.6 * b) < 0.09 * b)) {
            continue;
        }
        cairo_arc(cr, x, y, rng.Range(1.0, 2.0), 0, kTau);
        SetColour(cr, Shade(d.hair, -0.2), 0.35);
        cairo_fill(cr);
    }
}

}  // namespace

// Only appends to the current path, so the caller clears any old path first and decides what to do
// with the result. grow enlarges both half axes by the same amount in the context's units.
void FaceOutlinePath(cairo_t* cr, const PortraitDesign& d, double grow) {
    double a = d.headHalfWidth + grow;
    double b = d.headHalfHeight + grow;
    // The jaw corner is a share of the grown half width: a jaw of 0.7 with a = 100 puts it at (70,
    // 0.8 * b).
    double j = d.jaw * a;
    // Right half from the crown down to the chin, then the left half back up.
    cairo_move_to(cr, 0, -b);
    cairo_curve_to(cr, 0.56 * a, -b, a, -0.72 * b, a, -0.18 * b);
    cairo_curve_to(cr, a, 0.05 * b, 0.99 * a, 0.15 * b, 0.96 * a, 0.3 * b);
    cairo_curve_to(cr, 0.92 * a, 0.52 * b, j + 0.12 * a, 0.7 * b, j, 0.8 * b);
    cairo_curve_to(cr, j - 0.1 * a, 0.9 * b, 0.3 * a, b, 0, b);
    // From here the points are those of the right half with x negated and in reverse order. Any
    // change to one half must be repeated in the other to keep the face symmetrical.
    cairo_curve_to(cr, -0.3 * a, b, -(j - 0.1 * a), 0.9 * b, -j, 0.8 * b);
    cairo_curve_to(cr, -(j + 0.12 * a), 0.7 * b, -0.92 * a, 0.52 * b, -0.96 * a, 0.3 * b);
    cairo_curve_to(cr, -0.99 * a, 0.15 * b, -a, 0.05 * b, -a, -0.18 * b);
    cairo_curve_to(cr, -a, -0.72 * b, -0.56 * a, -b, 0, -b);
    cairo_close_path(cr);
}

void PaintFace(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    // Subtracting the tilt gives the light direction along the head's own axes, in which
    // everything here is drawn.
    double lx = std::cos(d.lightAngle - d.tilt);
    double ly = std::sin(d.lightAngle - d.tilt);
    Ears(cr, d);
    cairo_new_path(cr);
    FaceOutlinePath(cr, d);
    // The light end of the gradient lies toward the light. The path is preserved because it
    // becomes the clip.
    FillLinear(cr, lx * a, ly * b, -lx * a, -ly * b * 0.4, Shade(d.skin, 0.12),
               Shade(d.skin, -0.22), true);
    cairo_save(cr);
    cairo_clip(cr);
    // Form shadow toward the rim, away from the light.
    cairo_rectangle(cr, -2 * a, -2 * b, 4 * a, 4 * b);
    cairo_pattern_t* rim =
        cairo_pattern_create_radial(lx * a * 0.25, ly * b * 0.2, 0.5 * a, 0, 0, 1.25 * b);
    Colour dark = Mix(d.skin, Hex(0x4A2418), 0.55);
    cairo_pattern_add_color_stop_rgba(rim, 0, dark.r, dark.g, dark.b, 0.0);
    cairo_pattern_add_color_stop_rgba(rim, 1, dark.r, dark.g, dark.b, 0.5);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the one taken at
    // creation.
    cairo_pattern_destroy(rim);
    // Cheeks, forehead light and the shadow under the jaw line.
    for (double side : {-1.0, 1.0}) {
        Glow(cr, side * 0.55 * a + FeatureShift(d), 0.3 * b, 0.32 * a, d.lips, 0.22);
    }
    Glow(cr, lx * 0.3 * a, -0.45 * b, 0.55 * a, Shade(d.skin, 0.45), 0.35);
    // The clip ends here because the beard reaches below the face outline.
    cairo_restore(cr);

    for (double side : {-1.0, 1.0}) {
        Eye(cr, d, side);
        Brow(cr, d, side);
    }
    Nose(cr, d);
    switch (d.facialHair) {
        case FacialHair::Beard:
            Beard(cr, d, rng);
            break;
        case FacialHair::Scruff:
            cairo_save(cr);
            // Scruff scatters dots over a box down to 1.05 * b, so the face outline is needed as a
            // clip to keep them off the background.
            FaceOutlinePath(cr, d);
            cairo_clip(cr);
            Scruff(cr, d, rng);
            cairo_restore(cr);
            break;
        default:
            break;
    }
    // The beard covers the mouth area, since its inner edge is at about 0.45 * b and the mouth at
    // 0.6 * b, so the mouth must follow it.
    Mouth(cr, d);
    // A beard always comes with a moustache. Painting it after the mouth lets it overlap the top
    // of the upper lip.
    if (d.facialHair == FacialHair::Moustache || d.facialHair == FacialHair::Beard) {
        Moustache(cr, d);
    }
}

}  // namespace pictures
