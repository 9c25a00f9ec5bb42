// Low-poly facets: a triangle mesh refined where the reference has detail,
// each triangle flat-filled with its mean colour and a facet light.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cairo_draw.h"
#include "cairo_handles.h"
#include "portrait_painter.h"
#include "random.h"
#include "style.h"

namespace pictures {

namespace {

struct Tri {
    double x[3];
    double y[3];
};

// Splits triangles recursively and paints the ones it keeps straight onto the cairo context. It
// only borrows the design, the image and the context, so they must outlive it. All randomness
// comes from one generator, so changing the order of calls changes the whole picture for a given
// seed.
class Faceter {
public:
    Faceter(const PortraitDesign& d, const Image& ref, cairo_t* cr)
        : d(d), ref(ref), cr(cr), rng(d.seed * 17 + 9) {}

    // Decides from seven colour samples and the feature detail at the centroid whether to split; a
    // triangle is painted only when it is not split, so no parent lies under its children.
    void Refine(const Tri& t, int depth) {
        // Half the cross product of two edges; the absolute value makes the winding of the corners
        // irrelevant.
        double area = std::fabs((t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) -
                                (t.x[2] - t.x[0]) * (t.y[1] - t.y[0])) *
                      0.5;
        double cx = (t.x[0] + t.x[1] + t.x[2]) / 3.0;
        double cy = (t.y[0] + t.y[1] + t.y[2]) / 3.0;
        Colour samples[7];
        Colour mean;
        for (int i = 0; i < 3; ++i) {
            // Samples are pulled 30% from the corners and 20% from the edge midpoints toward the
            // centroid, so that the mean is less affected by colours across the border.
            samples[i] = ref.Sample(Lerp(t.x[i], cx, 0.3), Lerp(t.y[i], cy, 0.3));
            int j = (i + 1) % 3;
            samples[3 + i] = ref.Sample(Lerp((t.x[i] + t.x[j]) * 0.5, cx, 0.2),
                                        Lerp((t.y[i] + t.y[j]) * 0.5, cy, 0.2));
        }
        samples[6] = ref.Sample(cx, cy);
        for (const Colour& s : samples) mean = Add(mean, Scale(s, 1.0 / 7.0));
        double spread = 0.0;
        for (const Colour& s : samples) {
            spread += std::fabs(s.r - mean.r) + std::fabs(s.g - mean.g) + std::fabs(s.b - mean.b);
        }
        spread /= 7.0;
        double detail = FeatureDetail(d, cx, cy);
        // The smallest area that may still split falls from 900 at detail 0 to 120 at detail 1. An
        // unjittered starting triangle of 8192 is over 5200 and always splits into pieces of 2048;
        // without detail these split again only if their colours vary, and the resulting 512
        // stops.
        double minArea = 900.0 - 780.0 * detail;
        bool features = (detail > 0.45 && area > 260.0) || (detail > 0.7 && area > 110.0);
        if (depth < 7 && area > minArea && (spread > 0.06 || area > 5200 || features)) {
            double mx[3];
            double my[3];
            for (int i = 0; i < 3; ++i) {
                int j = (i + 1) % 3;
                mx[i] = (t.x[i] + t.x[j]) * 0.5;
                my[i] = (t.y[i] + t.y[j]) * 0.5;
            }
            // Three corner triangles and the middle one, each a quarter of the area. New corners
            // lie on the parent's straight edges, so a neighbour that stops at another depth still
            // leaves no gap in the outline.
            Refine({{t.x[0], mx[0], mx[2]}, {t.y[0], my[0], my[2]}}, depth + 1);
            Refine({{mx[0], t.x[1], mx[1]}, {my[0], t.y[1], my[1]}}, depth + 1);
            Refine({{mx[2], mx[1], t.x[2]}, {my[2], my[1], t.y[2]}}, depth + 1);
            Refine({{mx[0], mx[1], mx[2]}, {my[0], my[1], my[2]}}, depth + 1);
            return;
        }
        // Facet light: the triangle's own tilt against the picture's light.
        double tilt = rng.Normal(0.5);
        // Projects the centroid's offset from (512, 512) on the light direction, so facets toward
        // the light are lifted and those on the far side lowered. The constants presume a picture
        // of about 1024 pixels.
        double facing = std::cos(d.lightAngle) * (cx - 512) / 512.0 +
                        std::sin(d.lightAngle) * (cy - 512) / 512.0;
        // Facets on the features stay close to the reference so the face reads.
        double calm = 1.0 - 0.7 * detail;
        // At detail 1 calm is 0.3, which leaves less than a third of the random and directional
        // variation.
        double lift = (0.07 * tilt + 0.05 * facing) * calm;
        Colour c = Add(Adjust(mean, rng.Normal(3) * calm, 1.08, 1.0 + 0.06 * tilt * calm),
                       {lift, lift, lift});
        cairo_move_to(cr, t.x[0], t.y[0]);
        cairo_line_to(cr, t.x[1], t.y[1]);
        cairo_line_to(cr, t.x[2], t.y[2]);
        cairo_close_path(cr);
        SetColour(cr, Clamp(c));
        // The path is kept so that the stroke can reuse it. The one-pixel outline in the same
        // colour covers the antialiased seams where neighbouring fills meet.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }

    // Lets the caller draw mesh jitter and diagonals from the same sequence as the facets.
    Random& Rng() { return rng; }

private:
    static double Lerp(double a, double b, double t) { return a + (b - a) * t; }

    const PortraitDesign& d;
    const Image& ref;
    cairo_t* cr;
    Random rng;
};

}  // namespace

// Builds a jittered lattice, cuts each cell into two triangles and lets the faceter refine them
// over a blurred copy of the reference. Facets sample a lightly blurred image, not the surface
// being painted.
Image PaintLowPoly(const PortraitDesign& d, const Image& reference) {
    Image soft = reference.Blurred(1);
    Surface surface = reference.Blurred(6).ToSurface();
    Context context = NewContext(surface.get());
    cairo_t* cr = context.get();
    Faceter faceter(d, soft, cr);
    const int cell = 128;
    // The extra cell carries the mesh past the right edge: a width of 1024 gives 9 cells, reaching
    // 1152. The same count is used for both axes.
    const int n = reference.Width() / cell + 1;
    std::vector<double> vx(static_cast<size_t>(n + 1) * (n + 1));
    std::vector<double> vy(vx.size());
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            bool border = i == 0 || j == 0 || i == n || j == n;
            size_t k = static_cast<size_t>(j) * (n + 1) + i;
            // Border vertices stay fixed so that the mesh keeps its outer edge. Inner ones move
            // less than 36 pixels or so each way, which leaves neighbours in a row at least 56 of
            // their 128 pixels apart.
            vx[k] = i * cell + (border ? 0 : faceter.Rng().Range(-36, 36));
            vy[k] = j * cell + (border ? 0 : faceter.Rng().Range(-36, 36));
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            size_t a = static_cast<size_t>(j) * (n + 1) + i;
            size_t b = a + 1;
            size_t c = a + n + 1;
            size_t e = c + 1;
            // A coin toss picks which diagonal cuts the cell, a to e or b to c, so the facets show
            // no common direction.
            if (faceter.Rng().Chance(0.5)) {
                faceter.Refine({{vx[a], vx[b], vx[e]}, {vy[a], vy[b], vy[e]}}, 0);
                faceter.Refine({{vx[a], vx[e], vx[c]}, {vy[a], vy[e], vy[c]}}, 0);
            } else {
                faceter.Refine({{vx[a], vx[b], vx[c]}, {vy[a], vy[b], vy[c]}}, 0);
                faceter.Refine({{vx[b], vx[e], vx[c]}, {vy[b], vy[e], vy[c]}}, 0);
            }
        }
    }
    // Drawing ends here, before the pixels are read back from the surface.
    context.reset();
    Image out = Image::FromSurface(surface.get());
    return out;
}

}  // namespace pictures
