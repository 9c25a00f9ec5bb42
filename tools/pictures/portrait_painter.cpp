/*
 * Draws the smooth portrait once, then answers where in it the sitter, the face and the fine
 * features lie. Painting and point queries share one head frame, a move to the head centre plus
 * the tilt: PaintReference sets it on the cairo context, while FeatureDetail and FaceWeight undo
 * it for a picture point. FigureMask repaints the backdrop from the same seed and compares, so it
 * depends on PaintReference taking its random streams in the same order.
 */
#include "portrait_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "cairo_handles.h"
#include "painter_parts.h"
#include "random.h"

namespace pictures {

namespace {

// Converts a picture point into head coordinates (undoing the head's tilt).
void ToHead(const PortraitDesign& d, double x, double y, double& u, double& v) {
    double dx = x - d.headX;
    double dy = y - d.headY;
    double c = std::cos(-d.tilt);
    double s = std::sin(-d.tilt);
    u = dx * c - dy * s;
    v = dx * s + dy * c;
}

// Squares one minus the elliptical distance, so the value falls smoothly from 1 at the centre to 0
// on the rim: halfway along a radius q is 0.25 and the result 0.5625. Neither radius may be zero.
double Bump(double dx, double dy, double rx, double ry) {
    double q = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry);
    return q >= 1.0 ? 0.0 : (1.0 - q) * (1.0 - q);
}

}  // namespace

Image PaintReference(const PortraitDesign& d) {
    Surface surface = NewSurface(kPictureSize, kPictureSize);
    Context context = NewContext(surface.get());
    cairo_t* cr = context.get();
    Random rng(d.seed);
    // Each Fork uses up one draw, so the backdrop must stay the first fork: FigureMask repeats
    // only this one to get the same backdrop.
    Random backdropRng = rng.Fork();
    Random figureRng = rng.Fork();
    Random hairRng = rng.Fork();
    Random faceRng = rng.Fork();

    PaintBackdrop(cr, d, backdropRng);
    cairo_save(cr);
    cairo_translate(cr, d.headX, d.headY);
    cairo_rotate(cr, d.tilt);
    PaintHairBack(cr, d, hairRng);
    cairo_restore(cr);
    PaintFigure(cr, d, figureRng);
    cairo_save(cr);
    cairo_translate(cr, d.headX, d.headY);
    cairo_rotate(cr, d.tilt);
    PaintFace(cr, d, faceRng);
    PaintHairFront(cr, d, hairRng);
    PaintAccessories(cr, d);
    cairo_restore(cr);

    context.reset();
    Image out = Image::FromSurface(surface.get());
    return out;
}

std::vector<float> FigureMask(const PortraitDesign& d, const Image& reference) {
    Surface surface = NewSurface(kPictureSize, kPictureSize);
    Context context = NewContext(surface.get());
    cairo_t* cr = context.get();
    Random rng(d.seed);
    Random backdropRng = rng.Fork();
    PaintBackdrop(cr, d, backdropRng);
    context.reset();
    Image backdrop = Image::FromSurface(surface.get());
    Image difference(reference.Width(), reference.Height());
    for (int y = 0; y < reference.Height(); ++y) {
        for (int x = 0; x < reference.Width(); ++x) {
            Colour a = reference.At(x, y);
            Colour b = backdrop.At(x, y);
            double diff = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            // The three channel differences are summed, so 0.004 in each already counts as sitter.
            double on = diff > 0.01 ? 1.0 : 0.0;
            difference.Set(x, y, {on, on, on});
        }
    }
    Image soft = difference.Blurred(3, 2);
    std::vector<float> mask(static_cast<size_t>(reference.Width()) * reference.Height());
    for (int y = 0; y < reference.Height(); ++y) {
        for (int x = 0; x < reference.Width(); ++x) {
            mask[static_cast<size_t>(y) * reference.Width() + x] =
                static_cast<float>(soft.At(x, y).r);
        }
    }
    return mask;
}

double FeatureDetail(const PortraitDesign& d, double x, double y) {
    double u;
    double v;
    ToHead(d, x, y, u, v);
    double a = d.headHalfWidth;
    double b = d.headHalfHeight;
    double s = FeatureShift(d);
    double eyes = std::max(Bump(u - 0.37 * a - s, v + 0.08 * b, 0.36 * a, 0.22 * b),
                           Bump(u + 0.37 * a - s, v + 0.08 * b, 0.36 * a, 0.22 * b));
    double mouth = Bump(u - s, v - 0.58 * b, 0.45 * a, 0.16 * b);
    double nose = Bump(u - s, v - 0.32 * b, 0.26 * a, 0.14 * b);
    // Halved so that skin between the features peaks at 0.5, leaving the full value to the eyes
    // and mouth.
    double face = Bump(u - s, v - 0.15 * b, 0.95 * a, 0.95 * b) * 0.5;
    return std::clamp(std::max({eyes, mouth, nose * 0.8, face}), 0.0, 1.0);
}

double FaceWeight(const PortraitDesign& d, double x, double y) {
    double u;
    double v;
    ToHead(d, x, y, u, v);
    return Bump(u, v, d.headHalfWidth, d.headHalfHeight) > 0 ? 1.0 : 0.0;
}

}  // namespace pictures
