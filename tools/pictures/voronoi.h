// Voronoi cells over a raster, for tesserae and glass panes.
#pragma once

#include <functional>
#include <vector>

#include "random.h"

namespace pictures {

struct Site {
    double x;
    double y;
};

struct VoronoiMap {
    int width = 0;
    int height = 0;
    std::vector<int> label;           // nearest site per pixel
    std::vector<float> edgeDistance;  // distance in pixels to the nearest cell border

    // `maxSpacing` bounds the distance between neighbouring sites (search radius).
    static VoronoiMap Build(const std::vector<Site>& sites, int width, int height,
                            double maxSpacing);
};

// Random sites whose spacing follows `spacingAt` (pixels), relaxed twice toward
// the centres of their cells so that cells come out even.
std::vector<Site> SpacedSites(int width, int height, double minSpacing, double maxSpacing,
                              const std::function<double(double, double)>& spacingAt, Random& rng);

}  // namespace pictures
