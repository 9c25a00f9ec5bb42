// Small drawing helpers over Cairo shared by the painters.
#pragma once

#include <cairo.h>

#include "colour.h"

namespace pictures {

inline void SetColour(cairo_t* cr, Colour c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

inline void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Fills the current path with a linear gradient from c0 at (x0, y0) to c1 at (x1, y1).
inline void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Colour c0,
                       Colour c1, bool preserve = false) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, p);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(p);
}

// Fills the current path with a radial glow: colour c at alpha a0 in the centre fading to a1 at
// radius r.
inline void FillRadial(cairo_t* cr, double cx, double cy, double r, Colour c, double a0, double a1,
                       bool preserve = false) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a0);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, a1);
    cairo_set_source(cr, p);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(p);
}

// Paints a soft round glow of colour c at (cx, cy) with radius r and peak alpha a.
inline void Glow(cairo_t* cr, double cx, double cy, double r, Colour c, double a) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 6.283185307179586);
    FillRadial(cr, cx, cy, r, c, a, 0.0);
}

}  // namespace pictures
