// Paints the clean reference of a portrait that the painting styles reinterpret.
#pragma once

#include <vector>

#include "image.h"
#include "portrait_design.h"

namespace pictures {

constexpr int kPictureSize = 1024;

// The portrait drawn with smooth shapes and gradients, kPictureSize square.
Image PaintReference(const PortraitDesign& design);

// How much fine detail the picture needs at a point: 1 on the eyes, brows and
// mouth, falling to 0 away from the face. Styles use smaller marks there.
double FeatureDetail(const PortraitDesign& design, double x, double y);

// Where the sitter is, per pixel (row-major, 1 on the sitter, 0 on the backdrop),
// found by comparing the reference with the backdrop painted alone.
std::vector<float> FigureMask(const PortraitDesign& design, const Image& reference);

// True when the point lies inside the face outline (for styles that treat skin apart).
double FaceWeight(const PortraitDesign& design, double x, double y);

}  // namespace pictures
