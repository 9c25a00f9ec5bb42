// Pointillism: the picture built from small dots of pure, shifted colours that
// mix in the eye, finer dots on the features.
#include <cmath>

#include "cairo_draw.h"
#include "cairo_handles.h"
#include "portrait_painter.h"
#include "random.h"
#include "style.h"

namespace pictures {

// Lays three passes from coarse to fine on a cream ground, so the later, smaller dots sit on top.
// Random values are drawn in scan order, and an extra draw anywhere alters every dot after it.
Image PaintPointillist(const PortraitDesign& d, const Image& reference) {
    Random rng(d.seed * 5 + 11);
    Image soft = reference.Blurred(3);
    Surface surface = Image(reference.Width(), reference.Height(), Hex(0xF3ECDA)).ToSurface();
    Context context = NewContext(surface.get());
    cairo_t* cr = context.get();
    struct Pass {
        double spacing;
        double radius;
        double minDetail;
    };
    // A negative minDetail switches the detail test off, so the first two passes cover everything;
    // the finest runs only where the detail is at least 0.3. Radii are large against the spacing,
    // so dots overlap and hide most of the ground.
    const Pass passes[] = {{9.0, 7.5, -1.0}, {7.0, 5.5, -1.0}, {4.5, 3.6, 0.3}};
    for (const Pass& pass : passes) {
        for (double gy = 0; gy < reference.Height(); gy += pass.spacing) {
            for (double gx = 0; gx < reference.Width(); gx += pass.spacing) {
                double x = gx + rng.Range(0, pass.spacing);
                double y = gy + rng.Range(0, pass.spacing);
                if (pass.minDetail > 0 && FeatureDetail(d, x, y) < pass.minDetail) {
                    continue;
                }
                Colour base = soft.Sample(x, y);
                Colour c;
                // Half the dots stay near the local colour, 22% are lighter with a shift of about
                // 30, 18% darker with about -30, and the last 10% are partly mixed with a shift of
                // 180.
                double pick = rng.Unit();
                if (pick < 0.5) {
                    c = Adjust(base, rng.Normal(10), 1.35, 1.0 + rng.Normal(0.1));
                } else if (pick < 0.72) {
                    c = Adjust(Shade(base, 0.25), 30 + rng.Normal(10), 1.2, 1.0);
                } else if (pick < 0.9) {
                    c = Adjust(Shade(base, -0.25), -30 + rng.Normal(10), 1.3, 1.0);
                } else {
                    c = Mix(base, Adjust(base, 180, 1.2, 1.0), 0.45);
                }
                cairo_arc(cr, x, y, pass.radius * rng.Range(0.8, 1.15), 0, 6.283185307179586);
                // Slight transparency lets earlier dots tint the ones above them.
                SetColour(cr, Clamp(c), 0.92);
                cairo_fill(cr);
            }
        }
    }
    context.reset();
    Image out = Image::FromSurface(surface.get());
    return out;
}

}  // namespace pictures
