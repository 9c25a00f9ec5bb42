/*
 * Assigns every pixel of a raster to a nearby site and scatters such sites at a varying density.
 * Build sorts the sites into square buckets and searches only the buckets around each pixel, which
 * is why the spacing bound matters. SpacedSites thins a jittered grid at random, then runs Build
 * twice and moves each site to the mean of its pixels. Labels are indices into the site list
 * passed in, so they hold only while that list keeps its order.
 */
#include "voronoi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pictures {

// Needs at least one site, since the site at the best index is read for every pixel. The cost per
// pixel depends on how many sites share the neighbouring buckets, not on the total.
VoronoiMap VoronoiMap::Build(const std::vector<Site>& sites, int width, int height,
                             double maxSpacing) {
    VoronoiMap map;
    map.width = width;
    map.height = height;
    map.label.assign(static_cast<size_t>(width) * height, 0);
    map.edgeDistance.assign(map.label.size(), 0.0f);
    // The floor of 8 keeps the divisor above zero and avoids a flood of tiny buckets when the
    // spacing is small.
    int bucket = std::max(8, static_cast<int>(maxSpacing));
    int bw = width / bucket + 1;
    int bh = height / bucket + 1;
    std::vector<std::vector<int>> buckets(static_cast<size_t>(bw) * bh);
    for (size_t i = 0; i < sites.size(); ++i) {
        // Clamping puts sites that lie outside the raster into the border buckets, so they still
        // claim pixels.
        int bx = std::clamp(static_cast<int>(sites[i].x) / bucket, 0, bw - 1);
        int by = std::clamp(static_cast<int>(sites[i].y) / bucket, 0, bh - 1);
        buckets[static_cast<size_t>(by) * bw + bx].push_back(static_cast<int>(i));
    }
    // One bucket each way takes in every site within a bucket's side of the pixel. A pixel with no
    // site in that block keeps label 0.
    const int reach = 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int bx = x / bucket;
            int by = y / bucket;
            double px = x + 0.5;
            double py = y + 0.5;
            double best = std::numeric_limits<double>::max();
            double second = best;
            int bestIndex = 0;
            int secondIndex = 0;
            for (int yy = std::max(0, by - reach); yy <= std::min(bh - 1, by + reach); ++yy) {
                for (int xx = std::max(0, bx - reach); xx <= std::min(bw - 1, bx + reach); ++xx) {
                    for (int i : buckets[static_cast<size_t>(yy) * bw + xx]) {
                        double dx = sites[i].x - px;
                        double dy = sites[i].y - py;
                        double d2 = dx * dx + dy * dy;
                        // The former best becomes the runner-up; without that step the edge
                        // distance would be measured against the wrong neighbour.
                        if (d2 < best) {
                            second = best;
                            secondIndex = bestIndex;
                            best = d2;
                            bestIndex = i;
                        } else if (d2 < second) {
                            second = d2;
                            secondIndex = i;
                        }
                    }
                }
            }
            size_t k = static_cast<size_t>(y) * width + x;
            map.label[k] = bestIndex;
            double sx = sites[secondIndex].x - sites[bestIndex].x;
            double sy = sites[secondIndex].y - sites[bestIndex].y;
            double sep = std::sqrt(sx * sx + sy * sy);
            // Distance to the line halfway between the two nearest sites, from their squared
            // distances. With sites 10 apart and the pixel between them, 3 from one and 7 from the
            // other, (49 - 9) / 20 gives 2. Coinciding sites have no such line and get a huge
            // distance.
            map.edgeDistance[k] =
                sep > 0 ? static_cast<float>((second - best) / (2.0 * sep)) : 1e6f;
        }
    }
    return map;
}

// Returns sites in scan order of the grid cells that produced them. minSpacing must be positive,
// as it is the step of both loops.
std::vector<Site> SpacedSites(int width, int height, double minSpacing, double maxSpacing,
                              const std::function<double(double, double)>& spacingAt, Random& rng) {
    std::vector<Site> sites;
    double g = minSpacing;
    for (double y = 0; y < height; y += g) {
        for (double x = 0; x < width; x += g) {
            double sx = x + rng.Range(0, g);
            double sy = y + rng.Range(0, g);
            double s = std::clamp(spacingAt(sx, sy), minSpacing, maxSpacing);
            // Keeping a cell with this chance yields about one site per s by s area: with g 10 and
            // s 20, one cell in four survives. Because s is clamped to at least g, the chance
            // never exceeds 1.
            if (rng.Chance((g * g) / (s * s))) {
                sites.push_back({sx, sy});
            }
        }
    }
    // The map is rebuilt in each round because the sites have moved. A site that owns no pixel
    // stays where it is, which also avoids dividing by zero.
    for (int iteration = 0; iteration < 2; ++iteration) {
        VoronoiMap map = VoronoiMap::Build(sites, width, height, maxSpacing);
        std::vector<double> sx(sites.size(), 0.0);
        std::vector<double> sy(sites.size(), 0.0);
        std::vector<double> n(sites.size(), 0.0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int l = map.label[static_cast<size_t>(y) * width + x];
                sx[l] += x + 0.5;
                sy[l] += y + 0.5;
                n[l] += 1;
            }
        }
        for (size_t i = 0; i < sites.size(); ++i) {
            if (n[i] > 0) {
                sites[i] = {sx[i] / n[i], sy[i] / n[i]};
            }
        }
    }
    return sites;
}

}  // namespace pictures
