// Painting styles: each turns a clean reference portrait into a finished picture.
#pragma once

#include "image.h"
#include "portrait_design.h"

namespace pictures {

// Renders the reference in the design's style. Deterministic for a given design.
Image Stylise(const PortraitDesign& design, const Image& reference);

// The individual styles, each in its own file.
Image PaintWithBrush(const PortraitDesign& design,
                     const Image& reference);  // impasto, chiaroscuro, pastel
Image PaintPointillist(const PortraitDesign& design, const Image& reference);
Image PaintMosaic(const PortraitDesign& design, const Image& reference);
Image PaintStainedGlass(const PortraitDesign& design, const Image& reference);
Image PaintCubist(const PortraitDesign& design, const Image& reference);
Image PaintWatercolour(const PortraitDesign& design, const Image& reference);
Image PaintInk(const PortraitDesign& design, const Image& reference);
Image PaintWoodcut(const PortraitDesign& design, const Image& reference);
Image PaintPopArt(const PortraitDesign& design, const Image& reference);
Image PaintLowPoly(const PortraitDesign& design, const Image& reference);

}  // namespace pictures
