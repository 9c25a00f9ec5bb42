// Owning handles for Cairo objects, so that every surface and context is
// released on every path out of a painter.
#pragma once

#include <cairo.h>

#include <memory>

namespace pictures {

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

// A new opaque RGB surface of the given size in pixels.
inline Surface NewSurface(int width, int height) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
}

// A drawing context on `surface`, which must outlive it.
inline Context NewContext(cairo_surface_t* surface) {
    return Context(cairo_create(surface));
}

}  // namespace pictures
