// A blueprint sheet: gear train in front view, a shaft in section, dimension
// lines, notes, a parts list and a title block, white lines on blue paper.
#include "blueprint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cairo_draw.h"
#include "cairo_handles.h"
#include "noise.h"
#include "portrait_painter.h"
#include "random.h"

namespace pictures {

namespace {

// Draws a technical sheet with Cairo in near-white strokes on a blue gradient, then varies its
// brightness pixel by pixel. PaintBlueprint runs the job: background and frames first, then the
// gears, then the section, side view, notes and tables, on one cairo_t. That context is shared
// state, so line width, colour, dash pattern and current path carry over from one helper to the
// next unless they are reset. Most positions are absolute pixels, and the labels are typed in, not
// computed from the geometry.
constexpr double kTau = 6.283185307179586;
const Colour kLine = Hex(0xEAF2FF);

// Width and colour stay on the context until something replaces them. Arrow sets its own colour,
// so code that strokes after an arrow or a dimension calls Pen again first.
void Pen(cairo_t* cr, double width, double alpha = 0.9) {
    cairo_set_line_width(cr, width);
    SetColour(cr, kLine, alpha);
}

void Text(cairo_t* cr, double x, double y, double size, const std::string& text,
          double angle = 0.0) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    // Moving the origin before rotating turns the text about the left end of its baseline instead
    // of the page corner.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    SetColour(cr, kLine, 0.92);
    cairo_show_text(cr, text.c_str());
    // cairo_show_text leaves a current point after the last glyph, and cairo_restore does not
    // bring the old path back. Without this call a later cairo_arc would start with a line from
    // the end of the text.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// The tip lies exactly at (x, y) and the head points along angle, in radians. At angle 0 the rear
// corners lie about 13.4 pixels to the left of the tip and 4.1 above and below it.
void Arrow(cairo_t* cr, double x, double y, double angle) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 14 * std::cos(angle - 0.3), y - 14 * std::sin(angle - 0.3));
    cairo_line_to(cr, x - 14 * std::cos(angle + 0.3), y - 14 * std::sin(angle + 0.3));
    cairo_close_path(cr);
    SetColour(cr, kLine, 0.92);
    cairo_fill(cr);
}

// A linear dimension from (x0, y0) to (x1, y1), drawn `offset` pixels to the left of its direction.
void Dimension(cairo_t* cr, double x0, double y0, double x1, double y1, double offset,
               const std::string& label) {
    double dx = x1 - x0;
    double dy = y1 - y0;
    // len is the divisor for the normal, so the two end points must differ.
    double len = std::hypot(dx, dy);
    // Cairo's y grows downwards, so a line running right gets the unit normal (0, 1): a positive
    // offset moves its dimension down the page and a negative one moves it up.
    double nx = -dy / len;
    double ny = dx / len;
    double ax = x0 + nx * offset;
    double ay = y0 + ny * offset;
    double bx = x1 + nx * offset;
    double by = y1 + ny * offset;
    Pen(cr, 1.5, 0.75);
    // Extension lines start 6 pixels off the measured point and, for a positive offset, pass the
    // dimension line by 10: offset 40 gives strokes from 6 to 50.
    cairo_move_to(cr, x0 + nx * 6, y0 + ny * 6);
    cairo_line_to(cr, ax + nx * 10, ay + ny * 10);
    cairo_move_to(cr, x1 + nx * 6, y1 + ny * 6);
    cairo_line_to(cr, bx + nx * 10, by + ny * 10);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_stroke(cr);
    double angle = std::atan2(dy, dx);
    Arrow(cr, bx, by, angle);
    // The extra half turn makes this head face away from the other one, so both tips touch the
    // ends of the line from inside.
    Arrow(cr, ax, ay, angle + kTau / 2);
    // The label starts 24 pixels before the midpoint whatever its length, so only short labels
    // look centred.
    double tx = (ax + bx) / 2 + nx * 10 - std::cos(angle) * 24;
    double ty = (ay + by) / 2 + ny * 10 - std::sin(angle) * 24;
    Text(cr, tx, ty, 20, label, angle);
}

void Gear(cairo_t* cr, double cx, double cy, double radius, int teeth, double phase, bool spokes) {
    // radius is the pitch radius, so 2 * radius / teeth is the module and a tooth is 2.25 modules
    // deep. Radius 100.8 with 36 teeth gives module 5.6 and depth 12.6, hence outer about 106.5
    // and root about 93.9.
    double depth = 2.25 * radius / teeth * 2;
    double outer = radius + depth * 0.45;
    double root = radius - depth * 0.55;
    Pen(cr, 3.2);
    for (int i = 0; i <= teeth * 4; ++i) {
        double a = phase + kTau * i / (teeth * 4);
        // Each tooth takes four equal steps: root, outer, outer, root. The flanks are the slanted
        // lines between steps 0 and 1 and between 2 and 3; the last i lands on the starting point
        // again.
        int part = i % 4;
        double r = (part == 1 || part == 2) ? outer : root;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
    // Pitch circle, dashed.
    double dash[2] = {18, 6};
    cairo_set_dash(cr, dash, 2, 0);
    Pen(cr, 1.4, 0.6);
    cairo_arc(cr, cx, cy, radius, 0, kTau);
    cairo_stroke(cr);
    // The dash pattern would otherwise stay on the context and break up the solid strokes that
    // follow.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Hub, bore and keyway.
    Pen(cr, 2.6);
    cairo_arc(cr, cx, cy, radius * 0.3, 0, kTau);
    cairo_stroke(cr);
    // The arc leaves a gap of 0.35 radians on either side of the positive x axis. It ends at the
    // upper edge of that gap, so the next two points must run upper then lower to form the slot
    // without crossing.
    cairo_arc(cr, cx, cy, radius * 0.14, 0.35, kTau - 0.35);
    cairo_line_to(cr, cx + radius * 0.19, cy - radius * 0.05);
    cairo_line_to(cr, cx + radius * 0.19, cy + radius * 0.05);
    cairo_close_path(cr);
    cairo_stroke(cr);
    if (spokes) {
        cairo_arc(cr, cx, cy, root - 14, 0, kTau);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            double a = phase + kTau * i / 5 + 0.3;
            double b = a + 0.5;
            // A new sub-path keeps Cairo from joining this window to the one before, as all five
            // are stroked together.
            cairo_new_sub_path(cr);
            // The window runs out along the rim and back along the inner arc, so root - 28 has to
            // exceed radius * 0.38. Radius 100.8 gives 65.9 against 38.3, but radius 50.4 would
            // give 15.5 against 19.2, so spokes suit only a large gear.
            cairo_arc(cr, cx, cy, root - 28, a, b);
            cairo_arc_negative(cr, cx, cy, radius * 0.38, b - 0.12, a + 0.12);
            cairo_close_path(cr);
        }
        cairo_stroke(cr);
    }
    // Centre lines.
    double ext = outer + 26;
    double centreDash[4] = {30, 6, 6, 6};
    cairo_set_dash(cr, centreDash, 4, 0);
    Pen(cr, 1.2, 0.7);
    cairo_move_to(cr, cx - ext, cy);
    cairo_line_to(cr, cx + ext, cy);
    cairo_move_to(cr, cx, cy - ext);
    cairo_line_to(cr, cx, cy + ext);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Hatch(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    Pen(cr, 1.3, 0.6);
    // Each line climbs at 45 degrees from the bottom edge, shifting right by h on the way up.
    // Starting at -h is what fills the upper left corner; the parts outside the box are cut by the
    // clip.
    for (double t = -h; t < w; t += 11) {
        cairo_move_to(cr, x + t, y + h);
        cairo_line_to(cr, x + t + h, y);
    }
    cairo_stroke(cr);
    // The clip must be gone before the outline is drawn, or the outer half of its stroke would be
    // cut away.
    cairo_restore(cr);
    Pen(cr, 2.6);
    cairo_rectangle(cr, x, y, w, h);
    cairo_stroke(cr);
}

void ShaftSection(cairo_t* cr) {
    // A stepped shaft in section, lying across the upper right.
    double y = 196;
    // The three steps share the axis at y and abut at x = 690 and x = 820, so moving one joint
    // means changing two boxes and their dimensions.
    Hatch(cr, 600, y - 40, 90, 80);
    Hatch(cr, 690, y - 58, 130, 116);
    Hatch(cr, 820, y - 30, 150, 60);
    Pen(cr, 2.4);
    cairo_rectangle(cr, 740, y - 14, 32, 28);
    cairo_stroke(cr);
    double centreDash[4] = {30, 6, 6, 6};
    cairo_set_dash(cr, centreDash, 4, 0);
    Pen(cr, 1.2, 0.7);
    cairo_move_to(cr, 580, y);
    cairo_line_to(cr, 990, y);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The labels count two pixels as one unit: 690 - 600 = 90 pixels reads 45, and the full 370
    // pixels read 185.
    Dimension(cr, 600, y - 40, 690, y - 40, 40, "45");
    Dimension(cr, 690, y - 58, 820, y - 58, 22, "65");
    Dimension(cr, 970, y - 30, 970, y + 30, -24, "Ø30");
    Dimension(cr, 600, y + 58, 970, y + 58, -36, "185");
    Text(cr, 640, 84, 22, "SECTION A-A");
}

void SideView(cairo_t* cr) {
    // The gear train seen from the side: gear blanks on their shafts in a housing.
    double x0 = 380;
    double y0 = 560;
    Pen(cr, 2.8);
    cairo_rectangle(cr, x0, y0, 300, 200);
    cairo_stroke(cr);
    Pen(cr, 1.4, 0.7);
    cairo_rectangle(cr, x0 + 12, y0 + 12, 276, 176);
    cairo_stroke(cr);
    struct Blank {
        double x;
        double half;
        double width;
    };
    const Blank blanks[] = {{x0 + 70, 84, 36}, {x0 + 170, 52, 30}, {x0 + 240, 36, 26}};
    for (const Blank& b : blanks) {
        Hatch(cr, b.x - b.width / 2, y0 + 100 - b.half, b.width, b.half * 2);
        Pen(cr, 2.2);
        // The shaft outline is 260 pixels long against a housing of 200, so it sticks out 30 at
        // each end. It is drawn after the hatching so that it shows on top of the blank.
        cairo_rectangle(cr, b.x - 7, y0 - 30, 14, 260);
        cairo_stroke(cr);
    }
    Dimension(cr, x0, y0 + 200, x0 + 300, y0 + 200, -44, "150");
    Dimension(cr, x0, y0, x0, y0 + 200, 40, "100");
    Text(cr, x0 + 60, y0 - 46, 20, "SIDE VIEW");
    // Bearing symbols at the housing walls.
    for (const Blank& b : blanks) {
        // The walls are 12 pixels thick, so 6 and 194 centre the symbols within the upper and
        // lower wall.
        for (double yy : {y0 + 6.0, y0 + 194.0}) {
            cairo_arc(cr, b.x, yy, 9, 0, kTau);
            Pen(cr, 2);
            cairo_stroke(cr);
            cairo_move_to(cr, b.x - 9, yy - 9);
            cairo_line_to(cr, b.x + 9, yy + 9);
            cairo_stroke(cr);
        }
    }
}

void Grid(cairo_t* cr) {
    for (int i = 0; i <= 1024; i += 32) {
        bool major = i % 128 == 0;
        // Lines fall every 32 pixels and each fourth one is heavier. Cairo applies one width and
        // colour per stroke call, which is why the stroke is inside the loop.
        Pen(cr, major ? 1.2 : 0.8, major ? 0.22 : 0.1);
        cairo_move_to(cr, i, 0);
        cairo_line_to(cr, i, 1024);
        cairo_move_to(cr, 0, i);
        cairo_line_to(cr, 1024, i);
        cairo_stroke(cr);
    }
}

void TitleBlock(cairo_t* cr) {
    double x = 604;
    double y = 826;
    Pen(cr, 3);
    cairo_rectangle(cr, x, y, 396, 174);
    cairo_stroke(cr);
    Pen(cr, 1.6);
    for (double r : {52.0, 96.0, 134.0}) {
        cairo_move_to(cr, x, y + r);
        cairo_line_to(cr, x + 396, y + r);
    }
    // The divider starts below the first row, so the title has the full width to itself.
    cairo_move_to(cr, x + 210, y + 52);
    cairo_line_to(cr, x + 210, y + 174);
    cairo_stroke(cr);
    Text(cr, x + 14, y + 36, 26, "GEAR TRAIN ASSEMBLY");
    Text(cr, x + 14, y + 82, 18, "DWG NO. PT-0417");
    Text(cr, x + 222, y + 82, 18, "SCALE 1:2");
    Text(cr, x + 14, y + 122, 18, "MATERIAL C45 STEEL");
    Text(cr, x + 222, y + 122, 18, "SHEET 1 OF 1");
    Text(cr, x + 14, y + 160, 16, "DRAWN  R. TILE");
    Text(cr, x + 222, y + 160, 16, "REV  C");
}

void PartsList(cairo_t* cr) {
    double x = 24;
    double y = 826;
    Pen(cr, 2.4);
    cairo_rectangle(cr, x, y, 300, 174);
    cairo_stroke(cr);
    Pen(cr, 1.2, 0.7);
    // Six rows of 29 pixels make up the box height of 174, so only five inner rules are needed. A
    // further row means changing the height, both loops and the column dividers.
    for (int r = 1; r < 6; ++r) {
        cairo_move_to(cr, x, y + r * 29);
        cairo_line_to(cr, x + 300, y + r * 29);
    }
    cairo_move_to(cr, x + 46, y);
    cairo_line_to(cr, x + 46, y + 174);
    cairo_move_to(cr, x + 236, y);
    cairo_line_to(cr, x + 236, y + 174);
    cairo_stroke(cr);
    const char* rows[][3] = {{"NO", "PART", "QTY"},   {"1", "DRIVE GEAR Z36", "1"},
                             {"2", "IDLER Z18", "1"}, {"3", "PINION Z12", "1"},
                             {"4", "SHAFT Ø30", "3"}, {"5", "KEY 8x7", "3"}};
    for (int r = 0; r < 6; ++r) {
        Text(cr, x + 10, y + 21 + r * 29, 15, rows[r][0]);
        Text(cr, x + 56, y + 21 + r * 29, 15, rows[r][1]);
        Text(cr, x + 250, y + 21 + r * 29, 15, rows[r][2]);
    }
}

void Notes(cairo_t* cr) {
    Text(cr, 350, 850, 16, "NOTES:");
    Text(cr, 350, 876, 14, "1. BREAK ALL SHARP EDGES");
    Text(cr, 350, 898, 14, "2. MODULE 4, PRESSURE 20°");
    Text(cr, 350, 920, 14, "3. CASE HARDEN TEETH");
    Text(cr, 350, 942, 14, "4. TOLERANCES ±0.05");
    Text(cr, 350, 964, 14, "5. DEBURR AFTER CUT");
    // A bolt circle detail.
    Pen(cr, 2.4);
    double cx = 870;
    double cy = 560;
    cairo_arc(cr, cx, cy, 92, 0, kTau);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        double a = kTau * i / 6 + 0.2;
        // The hole centres lie on a radius of 62, so the holes reach from 51 to 73 and stay clear
        // of the inner circle at 30 and the rim at 92.
        cairo_arc(cr, cx + 62 * std::cos(a), cy + 62 * std::sin(a), 11, 0, kTau);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, 30, 0, kTau);
    cairo_stroke(cr);
    Text(cr, 790, 436, 20, "DETAIL B  6x M10");
    Dimension(cr, cx - 92, cy + 112, cx + 92, cy + 112, 0, "Ø184");
}

}  // namespace

Image PaintBlueprint() {
    const int size = kPictureSize;
    Surface surface = NewSurface(size, size);
    Context context = NewContext(surface.get());
    cairo_t* cr = context.get();
    cairo_rectangle(cr, 0, 0, size, size);
    // The fill consumes the page rectangle and must come first, as it covers the whole sheet.
    FillLinear(cr, 0, 0, size * 0.8, size, Hex(0x2A63A8), Hex(0x143A6E));
    Grid(cr);
    Pen(cr, 4);
    cairo_rectangle(cr, 14, 14, size - 28, size - 28);
    cairo_stroke(cr);
    Pen(cr, 1.5, 0.6);
    cairo_rectangle(cr, 22, 22, size - 44, size - 44);
    cairo_stroke(cr);

    // Three meshing gears: pitch radii proportional to the tooth counts.
    double module = 5.6;
    double r1 = module * 36 / 2;
    double r2 = module * 18 / 2;
    double r3 = module * 12 / 2;
    double c1x = 250;
    double c1y = 330;
    double a12 = 0.45;
    // Pitch circles of meshing gears touch, so the centres lie one sum of radii apart: 100.8 +
    // 50.4 = 151.2. The second centre comes out near (386, 396) and the third, 84 further along
    // a23, near (438, 330).
    double c2x = c1x + (r1 + r2) * std::cos(a12);
    double c2y = c1y + (r1 + r2) * std::sin(a12);
    double a23 = -0.9;
    double c3x = c2x + (r2 + r3) * std::cos(a23);
    double c3y = c2y + (r2 + r3) * std::sin(a23);
    Gear(cr, c1x, c1y, r1, 36, 0.0, true);
    // kTau / 36 is half the tooth pitch of an 18-tooth gear.
    Gear(cr, c2x, c2y, r2, 18, kTau / 36, false);
    Gear(cr, c3x, c3y, r3, 12, 0.1, false);
    // This text is 2 * r1 and the next is r1 + r2, both typed by hand, so a change of module or
    // tooth count has to be repeated here and in the gear labels.
    Dimension(cr, c1x - r1, c1y + r1 + 40, c1x + r1, c1y + r1 + 40, 0, "Ø201.6");
    Dimension(cr, c1x, c1y, c2x, c2y, -30, "151.2");
    Text(cr, c1x - 60, c1y - r1 - 40, 20, "Z36  m5.6");
    Text(cr, c2x + 40, c2y + r2 + 40, 18, "Z18");
    Text(cr, c3x + r3 + 10, c3y - r3, 18, "Z12");
    // Leader from the drive gear to its part number balloon.
    Pen(cr, 1.6);
    cairo_move_to(cr, c1x - r1 * 0.7, c1y - r1 * 0.7);
    // The end point is about 19.8 pixels from the balloon's centre, so the leader stops at its rim
    // of radius 20.
    cairo_line_to(cr, 70, 90);
    cairo_stroke(cr);
    cairo_arc(cr, 56, 76, 20, 0, kTau);
    cairo_stroke(cr);
    Text(cr, 50, 83, 18, "1");

    ShaftSection(cr);
    SideView(cr);
    Notes(cr);
    PartsList(cr);
    TitleBlock(cr);
    // Drawing ends here, before the pixels are read. cr points to the released context and must
    // not be used below, while the surface lives on.
    context.reset();
    Image sheet = Image::FromSurface(surface.get());

    // Uneven exposure of the print, so that even bare paper has a direction.
    ValueNoise exposure(4242);
    Image out(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The ramp adds up to about 0.12 toward the upper right corner and takes as much away
            // toward the lower left. As k can exceed 1, the scaled colour is clamped before it is
            // stored.
            double k = 1.0 + 0.2 * exposure.Fractal(x, y, 110, 3) + 0.12 * (x - y) / 1024.0;
            out.Set(x, y, Clamp(Scale(sheet.At(x, y), k)));
        }
    }
    return out;
}

}  // namespace pictures
