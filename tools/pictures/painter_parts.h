// The layers of a reference portrait, painted in order by PaintReference.
#pragma once

#include <cairo.h>

#include "portrait_design.h"
#include "random.h"

namespace pictures {

// Paints the whole canvas behind the sitter.
void PaintBackdrop(cairo_t* cr, const PortraitDesign& d, Random& rng);
// Neck, shoulders and clothes, in picture coordinates.
void PaintFigure(cairo_t* cr, const PortraitDesign& d, Random& rng);

// The following paint in head coordinates: origin at the head centre, x across
// the face, y toward the chin, rotated by the design's tilt.
void PaintHairBack(cairo_t* cr, const PortraitDesign& d, Random& rng);
void PaintFace(cairo_t* cr, const PortraitDesign& d, Random& rng);
void PaintHairFront(cairo_t* cr, const PortraitDesign& d, Random& rng);
void PaintAccessories(cairo_t* cr, const PortraitDesign& d);

// Shift of the facial features across the face for a turned head, in pixels.
inline double FeatureShift(const PortraitDesign& d) {
    return d.turn * 0.14 * d.headHalfWidth;
}

// Traces the outline of the face (crown to chin) in head coordinates.
void FaceOutlinePath(cairo_t* cr, const PortraitDesign& d, double grow = 0.0);

}  // namespace pictures
