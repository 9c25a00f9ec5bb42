/*
 * Chooses the painter that matches the design's style and passes it the design and the reference
 * unchanged. Impasto, chiaroscuro and pastel share the brush painter, which reads the style again
 * to pick its settings. A style value that matches no case falls out of the switch and gets the
 * plain reference back.
 */
#include "style.h"

namespace pictures {

Image Stylise(const PortraitDesign& design, const Image& reference) {
    switch (design.style) {
        case Style::Impasto:
        case Style::Chiaroscuro:
        case Style::Pastel:
            return PaintWithBrush(design, reference);
        case Style::Pointillist:
            return PaintPointillist(design, reference);
        case Style::Mosaic:
            return PaintMosaic(design, reference);
        case Style::StainedGlass:
            return PaintStainedGlass(design, reference);
        case Style::Cubist:
            return PaintCubist(design, reference);
        case Style::Watercolour:
            return PaintWatercolour(design, reference);
        case Style::Ink:
            return PaintInk(design, reference);
        case Style::Woodcut:
            return PaintWoodcut(design, reference);
        case Style::PopArt:
            return PaintPopArt(design, reference);
        case Style::LowPoly:
            return PaintLowPoly(design, reference);
    }
    return reference;
}

}  // namespace pictures
