// picture_icon: the application icon, painted from one of the generated portraits.
//
//   picture_icon --in PORTRAIT.png --size N --out ICON.png
//
// The portrait (any size, cropped to its centre square) is cut into a 3 x 3 grid of tiles
// with rounded corners and transparent gaps, and the top-right tile is turned a quarter:
// the game in one picture, still readable at 64 pixels. The same input always gives the
// same file.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

constexpr int kGrid = 3;
constexpr int kTurnedRow = 0;
constexpr int kTurnedColumn = 2;

int usage() {
    std::fputs("usage: picture_icon --in PORTRAIT.png --size N --out ICON.png\n", stderr);
    return 2;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Paints `portrait` as the tiled icon on a transparent square of `size` pixels.
Surface paintIcon(cairo_surface_t* portrait, int size) {
    Surface icon(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    Context cr(cairo_create(icon.get()));

    const double srcW = cairo_image_surface_get_width(portrait);
    const double srcH = cairo_image_surface_get_height(portrait);
    const double side = std::fmin(srcW, srcH);
    const double srcX = (srcW - side) / 2, srcY = (srcH - side) / 2;

    const double margin = size * 0.03;
    const double gap = std::fmax(1.0, size * 0.025);
    const double tile = (size - 2 * margin - (kGrid - 1) * gap) / kGrid;
    const double radius = tile * 0.14;
    const double srcTile = side / kGrid;
    const double scale = tile / srcTile;

    for (int row = 0; row < kGrid; ++row) {
        for (int col = 0; col < kGrid; ++col) {
            const double x = margin + col * (tile + gap);
            const double y = margin + row * (tile + gap);
            cairo_save(cr.get());
            roundedRect(cr.get(), x, y, tile, tile, radius);
            cairo_clip(cr.get());
            // Map the source tile's centre onto the destination tile's centre.
            cairo_translate(cr.get(), x + tile / 2, y + tile / 2);
            if (row == kTurnedRow && col == kTurnedColumn) cairo_rotate(cr.get(), M_PI / 2);
            cairo_scale(cr.get(), scale, scale);
            cairo_translate(cr.get(), -(srcX + (col + 0.5) * srcTile),
                            -(srcY + (row + 0.5) * srcTile));
            cairo_set_source_surface(cr.get(), portrait, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
            cairo_paint(cr.get());
            cairo_restore(cr.get());
        }
    }
    cairo_surface_flush(icon.get());
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    std::string in, out;
    int size = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--in") {
            in = argv[i + 1];
        } else if (key == "--out") {
            out = argv[i + 1];
        } else if (key == "--size") {
            char* end = nullptr;
            const long v = std::strtol(argv[i + 1], &end, 10);
            if (*end != '\0' || v < 16 || v > 1024) {
                std::fprintf(stderr, "picture_icon: --size needs 16 to 1024 pixels (got '%s')\n",
                             argv[i + 1]);
                return 2;
            }
            size = static_cast<int>(v);
        } else {
            return usage();
        }
    }
    if (argc % 2 == 0 || in.empty() || out.empty() || size == 0) return usage();

    Surface portrait(cairo_image_surface_create_from_png(in.c_str()));
    if (cairo_surface_status(portrait.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "picture_icon: cannot read %s: %s\n", in.c_str(),
                     cairo_status_to_string(cairo_surface_status(portrait.get())));
        return 1;
    }
    Surface icon = paintIcon(portrait.get(), size);
    const cairo_status_t written = cairo_surface_write_to_png(icon.get(), out.c_str());
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "picture_icon: cannot write %s: %s\n", out.c_str(),
                     cairo_status_to_string(written));
        return 1;
    }
    return 0;
}
