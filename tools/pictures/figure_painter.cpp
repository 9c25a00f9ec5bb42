// Neck, shoulders and clothes of the sitter, in picture coordinates.
#include <cmath>

#include "cairo_draw.h"
#include "painter_parts.h"

namespace pictures {

namespace {

// Paints the neck and clothes of a portrait with cairo, back to front, so call order decides what
// stays visible. PaintFigure derives one Body from the head's position and size, paints the neck,
// then passes that Body to a single garment painter. The garment painters build a silhouette with
// BodyPath, fill it with cloth or skin, and add folds, openings and trim on top. They share the
// context's current path, colour, line width and cap, so a new shape relies on the previous one
// having used up its path.
struct Body {
    double hx;
    double neckTop;
    double neckHalf;
    double shoulderY;
    double light;  // -1 when the light comes from the left, +1 from the right
};

// Only builds the path; the caller must fill or clip it. spread scales the shoulders and flanks
// but not the neck end, so the garment stays attached to the neck: at 0.93 the shoulder corner
// moves from 385 to 358 units out while the neck end keeps its 1.15 * neckHalf.
void BodyPath(cairo_t* cr, const Body& b, double spread = 1.0) {
    double x = b.hx;
    double y = b.shoulderY;
    double n = b.neckHalf * 1.15;
    cairo_move_to(cr, x - n, y - 40);
    cairo_curve_to(cr, x - n * 1.6, y + 6, x - 290 * spread, y - 8, x - 385 * spread, y + 46);
    cairo_curve_to(cr, x - 450 * spread, y + 84, x - 488 * spread, y + 170, x - 505 * spread, 1100);
    cairo_line_to(cr, x + 505 * spread, 1100);
    cairo_curve_to(cr, x + 488 * spread, y + 170, x + 450 * spread, y + 84, x + 385 * spread,
                   y + 46);
    cairo_curve_to(cr, x + 290 * spread, y - 8, x + n * 1.6, y + 6, x + n, y - 40);
    cairo_close_path(cr);
}

// The gradient is anchored to the body, not to the shape being filled, so separate pieces such as
// two jacket halves share one run of light. With light at +1 the 0.15 shade sits at hx - 420 and
// the -0.35 shade at hx + 420; -1 swaps them. Pass preserve when a clip or outline still needs the
// path.
void FillCloth(cairo_t* cr, const Body& b, Colour c, bool preserve = false) {
    double lit = b.hx - 420 * b.light;
    double dark = b.hx + 420 * b.light;
    FillLinear(cr, lit, b.shoulderY, dark, b.shoulderY + 200, Shade(c, 0.15), Shade(c, -0.35),
               preserve);
}

// Needs an empty path, or the first stroke would also outline what is left there. Each fold makes
// six Range calls, 36 in all, and each garment calls this once, so rng advances by the same number
// of calls whatever is worn. The round cap stays set unless the caller restores the state.
void Folds(cairo_t* cr, const Body& b, Colour c, Random& rng) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        double side = (i % 2 == 0) ? -1.0 : 1.0;
        double x0 = b.hx + side * rng.Range(150, 330);
        double y0 = b.shoulderY + rng.Range(20, 80);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 - side * 20, y0 + 60, x0 + side * rng.Range(-30, 30), y0 + 120,
                       x0 - side * rng.Range(10, 60), y0 + rng.Range(160, 260));
        cairo_set_line_width(cr, rng.Range(6, 12));
        SetColour(cr, Shade(c, -0.4), 0.35);
        cairo_stroke(cr);
    }
}

// Flares from neckHalf to 1.5 times that at the shoulder line. CrewNeckline and the necklace in
// Dress end at the same factor, so they meet the neck's edge only while the three agree.
void NeckPath(cairo_t* cr, const Body& b) {
    double x = b.hx;
    double n = b.neckHalf;
    cairo_move_to(cr, x - n, b.neckTop);
    cairo_curve_to(cr, x - n * 0.95, b.neckTop + 120, x - n * 1.05, b.shoulderY - 60, x - n * 1.5,
                   b.shoulderY);
    cairo_line_to(cr, x + n * 1.5, b.shoulderY);
    cairo_curve_to(cr, x + n * 1.05, b.shoulderY - 60, x + n * 0.95, b.neckTop + 120, x + n,
                   b.neckTop);
    cairo_close_path(cr);
}

void Neck(cairo_t* cr, const PortraitDesign& d, const Body& b) {
    NeckPath(cr, b);
    double n = b.neckHalf;
    FillLinear(cr, b.hx - n * b.light, 0, b.hx + n * b.light, 0, d.skin, Shade(d.skin, -0.28),
               true);
    // Shadow cast by the chin.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.neckTop, 0, b.neckTop + 170);
    Colour s = Shade(d.skin, -0.5);
    // The shadow fades out over 170 units. Below that cairo extends the last stop, whose alpha is
    // 0, so filling the whole neck again leaves its lower part unchanged.
    cairo_pattern_add_color_stop_rgba(p, 0, s.r, s.g, s.b, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, s.r, s.g, s.b, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so the one from the create call has to be released
    // here.
    cairo_pattern_destroy(p);
}

void Collarbones(cairo_t* cr, const PortraitDesign& d, const Body& b) {
    cairo_set_line_width(cr, 5);
    SetColour(cr, Shade(d.skin, -0.3), 0.5);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, b.hx + side * 30, b.shoulderY + 30);
        cairo_curve_to(cr, b.hx + side * 90, b.shoulderY + 20, b.hx + side * 160, b.shoulderY + 16,
                       b.hx + side * 230, b.shoulderY + 4);
        cairo_stroke(cr);
    }
}

void CrewNeckline(cairo_t* cr, const Body& b, Colour band, double depth) {
    cairo_move_to(cr, b.hx - b.neckHalf * 1.5, b.shoulderY - 10);
    cairo_curve_to(cr, b.hx - b.neckHalf, b.shoulderY + depth, b.hx + b.neckHalf,
                   b.shoulderY + depth, b.hx + b.neckHalf * 1.5, b.shoulderY - 10);
    cairo_set_line_width(cr, 18);
    SetColour(cr, band);
    cairo_stroke(cr);
}

// Skin showing through the neckline down to `depth` below the shoulder line.
void NeckOpening(cairo_t* cr, const PortraitDesign& d, const Body& b, double depth, double width) {
    // The body fill covers the base of the neck, so skin is painted back over it here. Both curves
    // end on the lowest point, so depth is exact, unlike in CrewNeckline. The control points 20 to
    // each side at that same height keep the join smooth.
    cairo_move_to(cr, b.hx - b.neckHalf * width, b.shoulderY - 40);
    cairo_curve_to(cr, b.hx - b.neckHalf * width, b.shoulderY + depth * 0.6, b.hx - 20,
                   b.shoulderY + depth, b.hx, b.shoulderY + depth);
    cairo_curve_to(cr, b.hx + 20, b.shoulderY + depth, b.hx + b.neckHalf * width,
                   b.shoulderY + depth * 0.6, b.hx + b.neckHalf * width, b.shoulderY - 40);
    cairo_close_path(cr);
    FillLinear(cr, 0, b.shoulderY - 40, 0, b.shoulderY + depth, Shade(d.skin, -0.3),
               Shade(d.skin, -0.1));
}

// Folds come before the opening so that none crosses the skin, and the band goes last to lie over
// both skin and cloth.
void Tshirt(cairo_t* cr, const PortraitDesign& d, const Body& b, Random& rng) {
    BodyPath(cr, b);
    FillCloth(cr, b, d.clothMain);
    Folds(cr, b, d.clothMain, rng);
    NeckOpening(cr, d, b, 48, 1.4);
    CrewNeckline(cr, b, Shade(d.clothSecond, -0.05), 52);
}

void StripedSweater(cairo_t* cr, const PortraitDesign& d, const Body& b, Random& rng) {
    BodyPath(cr, b);
    FillCloth(cr, b, d.clothMain, true);
    cairo_save(cr);
    cairo_clip(cr);
    // Each stripe is 24 tall in a period of 56, leaving 32 of the main colour. Stripes run from x
    // 0 to 1024 and rely on the clip to trim them to the sweater.
    for (double y = b.shoulderY - 20; y < 1040; y += 56) {
        cairo_move_to(cr, 0, y);
        for (int x = 0; x <= 1024; x += 32) {
            // The squared term lowers the stripe away from the body's centre, by 0.00008 * 400 *
            // 400 = 12.8 units at 400 out. The lower edge uses the same formula plus 24, so the
            // two edges stay parallel.
            cairo_line_to(cr, x, y + 10 * std::sin(x * 0.01) + 0.00008 * (x - b.hx) * (x - b.hx));
        }
        cairo_line_to(cr, 1024, y + 24);
        for (int x = 1024; x >= 0; x -= 32) {
            cairo_line_to(cr, x,
                          y + 24 + 10 * std::sin(x * 0.01) + 0.00008 * (x - b.hx) * (x - b.hx));
        }
        cairo_close_path(cr);
        FillLinear(cr, b.hx - 420 * b.light, 0, b.hx + 420 * b.light, 0, Shade(d.clothSecond, 0.1),
                   Shade(d.clothSecond, -0.35));
    }
    Folds(cr, b, d.clothMain, rng);
    cairo_restore(cr);
    NeckOpening(cr, d, b, 40, 1.35);
    CrewNeckline(cr, b, Shade(d.clothMain, -0.2), 46);
}

void Shirt(cairo_t* cr, const PortraitDesign& d, const Body& b, Random& rng) {
    BodyPath(cr, b);
    FillCloth(cr, b, d.clothMain);
    Folds(cr, b, d.clothMain, rng);
    NeckOpening(cr, d, b, 95, 1.2);
    // Collar flaps.
    for (double side : {-1.0, 1.0}) {
        // The flaps overlap the skin, so they follow NeckOpening. Their front tips end 100 below
        // the shoulder line, where the line down the front begins.
        cairo_move_to(cr, b.hx + side * b.neckHalf * 1.25, b.shoulderY - 60);
        cairo_line_to(cr, b.hx + side * b.neckHalf * 1.9, b.shoulderY + 30);
        cairo_line_to(cr, b.hx + side * 12, b.shoulderY + 100);
        cairo_line_to(cr, b.hx + side * b.neckHalf * 1.05, b.shoulderY - 20);
        cairo_close_path(cr);
        FillLinear(cr, b.hx, b.shoulderY - 60, b.hx + side * 100, b.shoulderY + 80,
                   Shade(d.clothMain, 0.2), Shade(d.clothMain, -0.15), true);
        cairo_set_line_width(cr, 3);
        SetColour(cr, Shade(d.clothMain, -0.45));
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 4);
    SetColour(cr, Shade(d.clothMain, -0.35));
    cairo_move_to(cr, b.hx + 6, b.shoulderY + 100);
    cairo_line_to(cr, b.hx + 8, 1024);
    cairo_stroke(cr);
    // With shoulderY at 500 the buttons sit at 640, 710 and on to 990, six in all. A lower
    // shoulder line gives fewer.
    for (double y = b.shoulderY + 140; y < 1024; y += 70) {
        cairo_arc(cr, b.hx + 20, y, 7, 0, 6.2832);
        SetColour(cr, Shade(d.clothSecond, 0.1));
        cairo_fill(cr);
    }
}

// Works in layers: shirt over the whole body, skin, collar, tie, then two jacket halves. The
// halves leave a gap along the centre, which is what keeps the shirt and tie visible.
void Suit(cairo_t* cr, const PortraitDesign& d, const Body& b, Random& rng) {
    Colour shirt = Hex(0xF2F0EA);
    BodyPath(cr, b);
    FillCloth(cr, b, shirt);
    NeckOpening(cr, d, b, 30, 1.15);
    // Shirt collar.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, b.hx + side * b.neckHalf * 1.15, b.shoulderY - 55);
        cairo_line_to(cr, b.hx + side * b.neckHalf * 1.5, b.shoulderY + 20);
        cairo_line_to(cr, b.hx + side * 8, b.shoulderY + 55);
        cairo_close_path(cr);
        FillLinear(cr, b.hx, b.shoulderY - 50, b.hx + side * 80, b.shoulderY + 40, shirt,
                   Shade(shirt, -0.25));
    }
    // Tie: knot and blade.
    cairo_move_to(cr, b.hx - 22, b.shoulderY + 30);
    cairo_line_to(cr, b.hx + 22, b.shoulderY + 30);
    cairo_line_to(cr, b.hx + 14, b.shoulderY + 70);
    cairo_line_to(cr, b.hx - 14, b.shoulderY + 70);
    cairo_close_path(cr);
    SetColour(cr, Shade(d.clothSecond, -0.1));
    cairo_fill(cr);
    cairo_move_to(cr, b.hx - 14, b.shoulderY + 68);
    cairo_line_to(cr, b.hx + 14, b.shoulderY + 68);
    cairo_line_to(cr, b.hx + 42, 1000);
    cairo_line_to(cr, b.hx, 1040);
    cairo_line_to(cr, b.hx - 42, 1000);
    cairo_close_path(cr);
    FillLinear(cr, b.hx - 40, 0, b.hx + 40, 0, Shade(d.clothSecond, 0.15),
               Shade(d.clothSecond, -0.3));
    // The stripes are gathered into one path and stroked once, so the translucent colour goes on
    // in a single pass.
    for (double y = b.shoulderY + 100; y < 1024; y += 38) {
        cairo_move_to(cr, b.hx - 40, y);
        cairo_line_to(cr, b.hx + 40, y + 24);
    }
    cairo_set_line_width(cr, 7);
    SetColour(cr, Shade(d.clothSecond, 0.45), 0.45);
    cairo_stroke(cr);
    // Jacket with lapels, open in a V over the shirt.
    for (double side : {-1.0, 1.0}) {
        double x = b.hx;
        double y = b.shoulderY;
        cairo_move_to(cr, x + side * b.neckHalf * 1.3, y - 30);
        cairo_curve_to(cr, x + side * 300, y - 8, x + side * 385, y + 40, x + side * 440, y + 90);
        cairo_line_to(cr, x + side * 520, 1100);
        cairo_line_to(cr, x + side * 30, 1100);
        cairo_line_to(cr, x + side * 75, y + 130);
        cairo_close_path(cr);
        FillCloth(cr, b, d.clothMain);
        cairo_move_to(cr, x + side * b.neckHalf * 1.3, y - 30);
        cairo_line_to(cr, x + side * 150, y + 110);
        cairo_line_to(cr, x + side * 105, y + 160);
        cairo_line_to(cr, x + side * 60, 1040);
        cairo_line_to(cr, x + side * 40, 1040);
        cairo_line_to(cr, x + side * 65, y + 130);
        cairo_close_path(cr);
        FillLinear(cr, x, y, x + side * 150, y + 200, Shade(d.clothMain, 0.12),
                   Shade(d.clothMain, -0.4), true);
        cairo_set_line_width(cr, 3);
        SetColour(cr, Shade(d.clothMain, -0.6));
        cairo_stroke(cr);
    }
    // Drawn over both finished halves. The folds' distance from the centre keeps them off the tie,
    // which is at most 42 wide to each side.
    Folds(cr, b, d.clothMain, rng);
}

// Needs no NeckOpening, because the collar covers the join between neck and body, from 90 below
// neckTop to past the shoulder line. It follows Folds so that none shows on it.
void Turtleneck(cairo_t* cr, const PortraitDesign& d, const Body& b, Random& rng) {
    BodyPath(cr, b);
    FillCloth(cr, b, d.clothMain);
    Folds(cr, b, d.clothMain, rng);
    double top = b.neckTop + 90;
    double n = b.neckHalf * 1.12;
    cairo_move_to(cr, b.hx - n, top);
    cairo_curve_to(cr, b.hx - n * 0.3, top + 18, b.hx + n * 0.3, top + 18, b.hx + n, top);
    cairo_line_to(cr, b.hx + n * 1.25, b.shoulderY + 20);
    cairo_curve_to(cr, b.hx + n * 0.3, b.shoulderY + 50, b.hx - n * 0.3, b.shoulderY + 50,
                   b.hx - n * 1.25, b.shoulderY + 20);
    cairo_close_path(cr);
    FillCloth(cr, b, Shade(d.clothMain, 0.05), true);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 5);
    SetColour(cr, Shade(d.clothMain, -0.45), 0.55);
    // Ribs fan out downward: one starting 100 from the centre ends 115 from it. They begin at 1.3
    // * n, beyond the collar's widest 1.25 * n, and the clip cuts the excess.
    for (double x = b.hx - n * 1.3; x < b.hx + n * 1.3; x += 16) {
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + (x - b.hx) * 0.15, b.shoulderY + 50);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The fold of the roll.
    cairo_set_line_width(cr, 8);
    SetColour(cr, Shade(d.clothMain, -0.5), 0.6);
    cairo_move_to(cr, b.hx - n * 1.05, top + 60);
    cairo_curve_to(cr, b.hx - n * 0.3, top + 80, b.hx + n * 0.3, top + 80, b.hx + n * 1.05,
                   top + 60);
    cairo_stroke(cr);
}

void Dress(cairo_t* cr, const PortraitDesign& d, const Body& b, Random& rng) {
    // Bare shoulders.
    BodyPath(cr, b, 0.93);
    FillLinear(cr, b.hx - 420 * b.light, 0, b.hx + 420 * b.light, 0, Shade(d.skin, 0.06),
               Shade(d.skin, -0.3));
    Collarbones(cr, d, b);
    double top = b.shoulderY + 110;
    cairo_move_to(cr, b.hx - 470, 1100);
    cairo_line_to(cr, b.hx - 400, top + 30);
    cairo_curve_to(cr, b.hx - 250, top - 20, b.hx - 110, top + 10, b.hx, top + 60);
    cairo_curve_to(cr, b.hx + 110, top + 10, b.hx + 250, top - 20, b.hx + 400, top + 30);
    cairo_line_to(cr, b.hx + 470, 1100);
    cairo_close_path(cr);
    FillCloth(cr, b, d.clothMain, true);
    cairo_save(cr);
    cairo_clip(cr);
    // Folds start 20 to 80 below the shoulder line, but the bodice reaches no higher than 90 below
    // it. Each fold therefore begins on bare skin, and the clip removes that part.
    Folds(cr, b, d.clothMain, rng);
    cairo_restore(cr);
    cairo_set_line_width(cr, 16);
    SetColour(cr, Shade(d.clothMain, -0.15));
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, b.hx + side * 250, top);
        cairo_line_to(cr, b.hx + side * 235, b.shoulderY - 6);
        cairo_stroke(cr);
    }
    // Necklace of beads.
    for (int i = 0; i <= 18; ++i) {
        // Nineteen beads follow half a sine wave, from 10 above the shoulder line at both ends to
        // 60 below it at the middle bead.
        double t = i / 18.0;
        double x = b.hx + (t - 0.5) * 2 * b.neckHalf * 1.5;
        double y = b.shoulderY - 10 + 70 * std::sin(t * 3.14159);
        cairo_arc(cr, x, y, 8, 0, 6.2832);
        FillRadial(cr, x - 3, y - 3, 10, d.clothSecond, 1.0, 0.85);
    }
}

void Hoodie(cairo_t* cr, const PortraitDesign& d, const Body& b, Random& rng) {
    BodyPath(cr, b, 1.03);
    FillCloth(cr, b, d.clothMain);
    Folds(cr, b, d.clothMain, rng);
    NeckOpening(cr, d, b, 40, 1.2);
    // The hood lying around the neck.
    cairo_move_to(cr, b.hx - b.neckHalf * 2.6, b.shoulderY + 40);
    cairo_curve_to(cr, b.hx - b.neckHalf * 2.4, b.shoulderY - 90, b.hx - b.neckHalf * 1.2,
                   b.shoulderY - 60, b.hx - b.neckHalf * 1.2, b.shoulderY - 30);
    cairo_curve_to(cr, b.hx - b.neckHalf * 0.7, b.shoulderY + 70, b.hx + b.neckHalf * 0.7,
                   b.shoulderY + 70, b.hx + b.neckHalf * 1.2, b.shoulderY - 30);
    cairo_curve_to(cr, b.hx + b.neckHalf * 1.2, b.shoulderY - 60, b.hx + b.neckHalf * 2.4,
                   b.shoulderY - 90, b.hx + b.neckHalf * 2.6, b.shoulderY + 40);
    cairo_curve_to(cr, b.hx + b.neckHalf * 1.5, b.shoulderY + 150, b.hx - b.neckHalf * 1.5,
                   b.shoulderY + 150, b.hx - b.neckHalf * 2.6, b.shoulderY + 40);
    cairo_close_path(cr);
    FillCloth(cr, b, Shade(d.clothMain, -0.08), true);
    cairo_set_line_width(cr, 4);
    SetColour(cr, Shade(d.clothMain, -0.5), 0.7);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        double x = b.hx + side * 45;
        cairo_move_to(cr, x, b.shoulderY + 70);
        cairo_curve_to(cr, x + side * 6, b.shoulderY + 120, x - side * 8, b.shoulderY + 170,
                       x + side * 4, b.shoulderY + 220);
        SetColour(cr, d.clothSecond);
        cairo_stroke(cr);
        cairo_arc(cr, x + side * 4, b.shoulderY + 226, 8, 0, 6.2832);
        SetColour(cr, Shade(d.clothSecond, -0.3));
        cairo_fill(cr);
    }
}

}  // namespace

// The neck goes first because the garment has to cover its base. The switch has no default, so an
// unlisted clothing value leaves the neck alone on the canvas.
void PaintFigure(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    Body b;
    b.hx = d.headX;
    // The neck starts within the head's height, not at its lower edge. With headY 400 and
    // headHalfHeight 200 the head ends at 600, the neck starts at 500 and the shoulder line lies
    // at 704.
    b.neckTop = d.headY + 0.5 * d.headHalfHeight;
    b.neckHalf = 0.4 * d.headHalfWidth;
    b.shoulderY = d.headY + 1.52 * d.headHalfHeight;
    // Keeps just the sign of the light's horizontal direction. An angle of 0 gives -1, as does a
    // cosine of exactly 0.
    b.light = std::cos(d.lightAngle) < 0 ? 1.0 : -1.0;
    Neck(cr, d, b);
    switch (d.clothing) {
        case Clothing::Tshirt:
            Tshirt(cr, d, b, rng);
            break;
        case Clothing::Shirt:
            Shirt(cr, d, b, rng);
            break;
        case Clothing::Suit:
            Suit(cr, d, b, rng);
            break;
        case Clothing::Turtleneck:
            Turtleneck(cr, d, b, rng);
            break;
        case Clothing::StripedSweater:
            StripedSweater(cr, d, b, rng);
            break;
        case Clothing::Dress:
            Dress(cr, d, b, rng);
            break;
        case Clothing::Hoodie:
            Hoodie(cr, d, b, rng);
            break;
    }
}

}  // namespace pictures
