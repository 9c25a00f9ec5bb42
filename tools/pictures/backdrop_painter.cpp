// Backdrops behind the sitter. Each keeps a light falloff across the canvas so
// that no part of the picture is flat.
#include <cmath>

#include "cairo_draw.h"
#include "painter_parts.h"

namespace pictures {

namespace {

// The side of the square canvas. The painters also write 1024 and its centre 512 as plain numbers,
// so changing this alone does not rescale them.
constexpr double kSize = 1024.0;
constexpr double kTau = 6.283185307179586;

// The gradient axis runs through the centre, from a point 700 pixels out in the light's direction
// to its mirror image. At angle 0 that is (1212, 512) to (-188, 512). Cairo's y axis points down,
// so positive angles turn clockwise on the canvas.
void BaseGradient(cairo_t* cr, const PortraitDesign& d) {
    cairo_rectangle(cr, 0, 0, kSize, kSize);
    double lx = 512 + std::cos(d.lightAngle) * 700;
    double ly = 512 + std::sin(d.lightAngle) * 700;
    FillLinear(cr, lx, ly, 1024 - lx, 1024 - ly, d.backA, d.backB);
}

void Glowing(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    BaseGradient(cr, d);
    double lx = 512 + std::cos(d.lightAngle) * 260;
    double ly = 512 + std::sin(d.lightAngle) * 260;
    // The glow sits 260 pixels from the centre towards the light, on the same side as the start of
    // the base gradient.
    Glow(cr, lx, ly, 620, d.backC, 0.75);
    for (int i = 0; i < 26; ++i) {
        double r = rng.Range(30, 110);
        Colour c = Mix(d.backC, {1, 1, 1}, rng.Range(0.0, 0.5));
        cairo_arc(cr, rng.Range(0, kSize), rng.Range(0, kSize), r, 0, kTau);
        // Low opacity lets overlapping discs build up softly instead of hiding the glow.
        SetColour(cr, c, rng.Range(0.08, 0.22));
        cairo_fill(cr);
    }
}

// Does not use lightAngle: the bright spot stays at the upper left whatever the design says. The
// design's colours reach the sky and clouds, while the hills have fixed greens.
void Sky(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    cairo_rectangle(cr, 0, 0, kSize, kSize);
    FillLinear(cr, 0, 0, 300, kSize, d.backA, d.backB);
    Glow(cr, 180, 160, 420, {1.0, 0.97, 0.85}, 0.6);
    for (int i = 0; i < 7; ++i) {
        // Centres may fall just outside the canvas, so clouds can be cut by its edges.
        double cx = rng.Range(-50, 1074);
        double cy = rng.Range(60, 560);
        double w = rng.Range(120, 260);
        // The nine puffs spread far sideways but little in height, which makes the cloud flat and
        // wide. For w = 200 their centres cover 400 by 60 pixels, with radii from 36 to 72.
        for (int k = 0; k < 9; ++k) {
            double px = cx + rng.Range(-w, w);
            double py = cy + rng.Range(-w * 0.18, w * 0.12);
            double r = rng.Range(w * 0.18, w * 0.36);
            cairo_arc(cr, px, py, r, 0, kTau);
            FillRadial(cr, px, py - r * 0.4, r * 1.3, Mix(d.backC, {1, 1, 1}, 0.6), 0.95, 0.55);
        }
    }
    // Rolling hills along the bottom.
    for (int layer = 0; layer < 3; ++layer) {
        // The layers start at 720, 810 and 900, and each later, lower one is painted over those
        // before it, so it reads as nearer.
        double base = 720 + layer * 90;
        cairo_move_to(cr, 0, kSize);
        // Steps of 16 divide 1024 exactly, so the last crest point lands on the right edge and the
        // outline closes along the bottom without a gap.
        for (int x = 0; x <= 1024; x += 16) {
            // The random phase of at most 0.02 moves a point by about 1.2 pixels, just enough to
            // roughen the crest. The layer terms shift the waves so the ridges do not run
            // parallel.
            double y = base - 60 * std::sin(x * 0.006 + layer * 2.1 + rng.Range(0, 0.02)) -
                       25 * std::sin(x * 0.017 + layer);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, kSize, kSize);
        cairo_close_path(cr);
        Colour hill = Mix(Hex(0x6E9E5A), Hex(0x2F5A34), layer / 2.0);
        FillLinear(cr, 0, base - 80, 1024, base + 200, Shade(hill, 0.15), Shade(hill, -0.2));
    }
}

void Window(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    BaseGradient(cr, d);
    // A window on the lit side showing sky, with a cross frame.
    bool left = std::cos(d.lightAngle) < 0;
    // The two positions mirror each other: 604 + 380 = 984 leaves the same 40 pixel margin on the
    // right as on the left.
    double wx = left ? 40 : 604;
    double wy = 70;
    double ww = 380;
    double wh = 560;
    cairo_rectangle(cr, wx, wy, ww, wh);
    FillLinear(cr, wx, wy, wx + ww * 0.4, wy + wh, Hex(0xBFE3F7), Hex(0xF4F0DA));
    for (int i = 0; i < 4; ++i) {
        double cx = wx + rng.Range(30, ww - 30);
        double cy = wy + rng.Range(60, wh * 0.6);
        // A cloud's centre can be 30 pixels from the pane's edge while its radii are larger, so it
        // is clipped to the pane. The restore removes the clip before the frame is drawn.
        cairo_save(cr);
        cairo_rectangle(cr, wx, wy, ww, wh);
        cairo_clip(cr);
        EllipsePath(cr, cx, cy, rng.Range(50, 110), rng.Range(20, 40));
        SetColour(cr, {1, 1, 1}, 0.8);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Colour frame = Shade(d.backC, -0.1);
    cairo_set_line_width(cr, 22);
    SetColour(cr, frame);
    // The stroke is centred on the pane's outline, 11 pixels to each side, so it covers the edge
    // where the sky and clipped clouds end. It therefore has to follow them.
    cairo_rectangle(cr, wx, wy, ww, wh);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, wx + ww / 2, wy);
    cairo_line_to(cr, wx + ww / 2, wy + wh);
    cairo_move_to(cr, wx, wy + wh * 0.42);
    cairo_line_to(cr, wx + ww, wy + wh * 0.42);
    cairo_stroke(cr);
    // Curtain on the outer side of the window.
    double cx = left ? wx - 10 : wx + ww - 70;
    cairo_move_to(cr, cx, 40);
    cairo_curve_to(cr, cx + 40, 300, cx - 20, 500, cx + 30, 700);
    cairo_line_to(cr, cx + 90, 700);
    cairo_curve_to(cr, cx + 60, 500, cx + 110, 300, cx + 80, 40);
    cairo_close_path(cr);
    FillLinear(cr, cx, 0, cx + 90, 0, d.backC, Shade(d.backC, -0.35));
    // A sill and floor shadow.
    cairo_rectangle(cr, 0, 760, kSize, 264);
    FillLinear(cr, 0, 760, 0, 1024, Shade(d.backB, -0.1), Shade(d.backB, -0.45));
}

void Stripes(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    BaseGradient(cr, d);
    double width = rng.Range(44, 60);
    // Stepping by two paints the even slots and leaves the odd ones bare: a width of 50 puts
    // stripes at 0, 100, 200 and so on. The extra width in the limit carries the pattern past the
    // right edge.
    for (int i = 0; i * width < kSize + width; i += 2) {
        cairo_rectangle(cr, i * width, 0, width, kSize);
        SetColour(cr, d.backC, 0.35);
        cairo_fill(cr);
        cairo_set_line_width(cr, 4);
        SetColour(cr, Shade(d.backC, -0.3), 0.4);
        cairo_move_to(cr, i * width + width * 0.5, 0);
        cairo_line_to(cr, i * width + width * 0.5, kSize);
        cairo_stroke(cr);
    }
    // Small motifs scattered between the stripes.
    for (int i = 0; i < 60; ++i) {
        // Always the middle of an odd, unpainted slot: a draw of 3 with width 50 gives 7 * 50 + 25
        // = 375, between the stripes at 300 and 400. Large draws can land beyond the canvas, so
        // fewer than 60 motifs may show.
        double x = (rng.Int(0, 12) * 2 + 1) * width + width * 0.5;
        double y = rng.Range(0, kSize);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, 0.6);
        cairo_rectangle(cr, -7, -7, 14, 14);
        // Restoring undoes the transform but not the path, whose points were already turned and
        // moved when they were added. The fill below still paints the tilted square.
        cairo_restore(cr);
        SetColour(cr, Shade(d.backC, 0.3), 0.7);
        cairo_fill(cr);
    }
    Glow(cr, 512, 420, 560, Shade(d.backA, 0.3), 0.45);
}

void Leaves(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    BaseGradient(cr, d);
    // Positions reach 40 pixels beyond the canvas on each side, so leaves also grow in from the
    // edges.
    for (int i = 0; i < 260; ++i) {
        double x = rng.Range(-40, 1064);
        double y = rng.Range(-40, 1064);
        double len = rng.Range(60, 130);
        double ang = rng.Range(0, kTau);
        Colour c = Mix(d.backB, d.backC, rng.Unit());
        c = Shade(c, rng.Range(-0.3, 0.25));
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, ang);
        // Drawn along the x axis from the stem at the origin, with the lower curve mirroring the
        // upper. The translation and rotation place it, and the gradient set below turns with the
        // leaf.
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.25, len, 0);
        cairo_curve_to(cr, len * 0.75, len * 0.25, len * 0.3, len * 0.35, 0, 0);
        FillLinear(cr, 0, -len * 0.3, 0, len * 0.3, Shade(c, 0.2), Shade(c, -0.2));
        cairo_set_line_width(cr, 2.5);
        SetColour(cr, Shade(c, -0.35), 0.8);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, len * 0.95, 0);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    double lx = 512 + std::cos(d.lightAngle) * 400;
    double ly = 512 + std::sin(d.lightAngle) * 400;
    // Painted after the leaves so that it brightens them on the lit side.
    Glow(cr, lx, ly, 500, d.backA, 0.5);
}

// Takes the generator only to match the other painters and draws nothing from it, so the burst
// depends on the design alone. It is centred up and to the right of the head's position.
void Sunburst(cairo_t* cr, const PortraitDesign& d, Random&) {
    cairo_rectangle(cr, 0, 0, kSize, kSize);
    SetColour(cr, d.backA);
    cairo_fill(cr);
    double cx = d.headX + 140;
    double cy = d.headY - 80;
    int rays = 26;
    for (int i = 0; i < rays; ++i) {
        double a0 = kTau * i / rays;
        // Each ray fills half of its 1/26 turn, about 6.9 degrees, and leaves the other half as
        // background.
        double a1 = a0 + kTau / rays * 0.5;
        cairo_move_to(cr, cx, cy);
        // The canvas diagonal is about 1448 pixels, so rays of 1600 pass its edges from any centre
        // on the canvas.
        cairo_line_to(cr, cx + std::cos(a0) * 1600, cy + std::sin(a0) * 1600);
        cairo_line_to(cr, cx + std::cos(a1) * 1600, cy + std::sin(a1) * 1600);
        cairo_close_path(cr);
        SetColour(cr, d.backB);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 0, kSize, kSize);
    FillRadial(cr, cx, cy, 900, d.backC, 0.0, 0.55);
}

void Bookshelf(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    BaseGradient(cr, d);
    const Colour spines[] = {Hex(0x8C2F2B), Hex(0x2F4E7A), Hex(0x3E6B45), Hex(0xC79A3B),
                             Hex(0x5B3A6B), Hex(0xD9CFB8), Hex(0x1F2A36), Hex(0xA85C32)};
    for (int shelf = 0; shelf < 5; ++shelf) {
        // A shelf takes 185 pixels for the tallest book plus a 20 pixel board, hence the step of
        // 205. The fifth starts at 840, which puts its board at 1025, just below the canvas.
        double top = 20 + shelf * 205;
        double x = rng.Range(-20, 0);
        while (x < kSize) {
            double w = rng.Range(22, 48);
            double h = rng.Range(130, 185);
            // The index must stay within 0 to 7, so the second argument has to follow the number
            // of spines if colours are added or removed.
            Colour c = Shade(spines[rng.Int(0, 8)], rng.Range(-0.2, 0.15));
            double lean = rng.Chance(0.08) ? rng.Range(-0.18, 0.18) : 0.0;
            cairo_save(cr);
            // The origin moves to the book's lower left corner on the board, so a leaning book
            // pivots on its foot and heights are measured upwards as negative y.
            cairo_translate(cr, x, top + 185);
            cairo_rotate(cr, lean);
            cairo_rectangle(cr, 0, -h, w, h);
            FillLinear(cr, 0, 0, w, 0, Shade(c, 0.18), Shade(c, -0.3));
            SetColour(cr, Shade(c, 0.45), 0.8);
            cairo_rectangle(cr, 3, -h + 18, w - 6, 5);
            cairo_rectangle(cr, 3, -h + 30 + rng.Range(0, 40), w - 6, 3);
            cairo_fill(cr);
            cairo_restore(cr);
            x += w + rng.Range(0, 6);
        }
        cairo_rectangle(cr, 0, top + 185, kSize, 20);
        FillLinear(cr, 0, top + 185, 0, top + 205, Hex(0x7A5331), Hex(0x3D2816));
    }
    // Covers the finished shelves with a black radial fill centred towards the light, so it has to
    // come last.
    cairo_rectangle(cr, 0, 0, kSize, kSize);
    double lx = 512 + std::cos(d.lightAngle) * 420;
    double ly = 512 + std::sin(d.lightAngle) * 420;
    FillRadial(cr, lx, ly, 1100, {0, 0, 0}, 0.0, 0.55);
}

void Shapes(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    BaseGradient(cr, d);
    for (int i = 0; i < 18; ++i) {
        Colour c = Mix(d.backB, d.backC, rng.Unit());
        double x = rng.Range(0, kSize);
        double y = rng.Range(0, kSize);
        double r = rng.Range(60, 220);
        // 0 gives a disc, 1 a lopsided triangle and anything else a turned rectangle. Each case
        // only builds the path; the shared fill after the switch paints it.
        switch (rng.Int(0, 3)) {
            case 0:
                cairo_arc(cr, x, y, r, 0, kTau);
                break;
            case 1:
                cairo_move_to(cr, x, y - r);
                cairo_line_to(cr, x + r, y + r * 0.8);
                cairo_line_to(cr, x - r * 0.9, y + r * 0.6);
                cairo_close_path(cr);
                break;
            default:
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, rng.Range(0, 1.5));
                cairo_rectangle(cr, -r, -r * 0.5, 2 * r, r);
                cairo_restore(cr);
                break;
        }
        SetColour(cr, c, rng.Range(0.35, 0.7));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 0, kSize, kSize);
    double lx = 512 + std::cos(d.lightAngle) * 500;
    double ly = 512 + std::sin(d.lightAngle) * 500;
    FillRadial(cr, lx, ly, 1200, {0, 0, 0}, 0.0, 0.35);
}

}  // namespace

// Each painter begins by filling the whole canvas, so this has to run before anything that should
// stay visible. The painters take different amounts from rng, so the choice of backdrop also
// changes what later users of the same generator get. An unlisted backdrop value paints nothing.
void PaintBackdrop(cairo_t* cr, const PortraitDesign& d, Random& rng) {
    switch (d.backdrop) {
        case Backdrop::Glow:
            Glowing(cr, d, rng);
            break;
        case Backdrop::Sky:
            Sky(cr, d, rng);
            break;
        case Backdrop::Window:
            Window(cr, d, rng);
            break;
        case Backdrop::Stripes:
            Stripes(cr, d, rng);
            break;
        case Backdrop::Leaves:
            Leaves(cr, d, rng);
            break;
        case Backdrop::Sunburst:
            Sunburst(cr, d, rng);
            break;
        case Backdrop::Bookshelf:
            Bookshelf(cr, d, rng);
            break;
        case Backdrop::Shapes:
            Shapes(cr, d, rng);
            break;
    }
}

}  // namespace pictures
