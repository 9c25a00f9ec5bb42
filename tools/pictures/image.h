// A float RGB raster and the conversions to and from Cairo surfaces.
#pragma once

#include <cairo.h>

#include <vector>

#include "cairo_handles.h"
#include "colour.h"

namespace pictures {

class Image {
public:
    Image() = default;
    Image(int width, int height, Colour fill = {});

    int Width() const { return width; }
    int Height() const { return height; }

    // Pixel at (x, y), clamped to the edges; y grows downward.
    Colour At(int x, int y) const;
    void Set(int x, int y, Colour c);
    // Bilinear sample at a point in pixel units (pixel centres at +0.5).
    Colour Sample(double x, double y) const;

    // Separable box blur of the given radius, applied `passes` times (3 ≈ Gaussian).
    Image Blurred(int radius, int passes = 3) const;

    // Copies an RGB24 or ARGB32 surface (alpha ignored).
    static Image FromSurface(cairo_surface_t* surface);
    // A new opaque RGB24 surface holding this image.
    Surface ToSurface() const;
    // Area-averaged copy of the given size (for thumbnails).
    Image Downscaled(int newWidth, int newHeight) const;

private:
    int width = 0;
    int height = 0;
    std::vector<float> data;  // r, g, b per pixel, row-major
};

// Luminance gradient of an image (central differences on a blurred copy).
struct GradientField {
    int width = 0;
    int height = 0;
    std::vector<float> gx;
    std::vector<float> gy;

    static GradientField Of(const Image& image, int blurRadius);
    void At(double x, double y, double& outGx, double& outGy) const;
};

}  // namespace pictures
