// Seeded smooth value noise for textures (paper, washes, ink density).
#pragma once

#include <cmath>
#include <cstdint>

namespace pictures {

class ValueNoise {
public:
    explicit ValueNoise(std::uint32_t seed) : seed(seed) {}

    // Smooth noise in [-1, 1] with features about `scale` pixels apart.
    double At(double x, double y, double scale) const {
        double fx = x / scale;
        double fy = y / scale;
        int ix = static_cast<int>(std::floor(fx));
        int iy = static_cast<int>(std::floor(fy));
        double tx = Smooth(fx - ix);
        double ty = Smooth(fy - iy);
        double a = Lattice(ix, iy);
        double b = Lattice(ix + 1, iy);
        double c = Lattice(ix, iy + 1);
        double d = Lattice(ix + 1, iy + 1);
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }

    // Sum of octaves, halving the scale and the weight each time; about [-1, 1].
    double Fractal(double x, double y, double scale, int octaves) const {
        double sum = 0.0;
        double weight = 0.5;
        double total = 0.0;
        for (int i = 0; i < octaves; ++i) {
            sum += weight * At(x + i * 131.7, y - i * 71.3, scale);
            total += weight;
            scale *= 0.5;
            weight *= 0.5;
        }
        return sum / total;
    }

private:
    static double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

    double Lattice(int x, int y) const {
        std::uint32_t h = seed;
        h ^= static_cast<std::uint32_t>(x) * 0x27d4eb2du;
        h = (h ^ (h >> 15)) * 0x85ebca6bu;
        h ^= static_cast<std::uint32_t>(y) * 0x165667b1u;
        h = (h ^ (h >> 13)) * 0xc2b2ae35u;
        h ^= h >> 16;
        return (h & 0xFFFFFF) / 8388607.5 - 1.0;
    }

    std::uint32_t seed;
};

}  // namespace pictures
