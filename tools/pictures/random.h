// Deterministic random draws for the picture generator.
// Only the raw output of std::mt19937 is standardised, so the conversions to
// floats and ranges are done here: the same seed gives the same picture with
// any standard library.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace pictures {

class Random {
public:
    explicit Random(std::uint32_t seed) : engine(seed) {}

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(engine()) / 4294967296.0; }
    // Uniform in [a, b).
    double Range(double a, double b) { return a + (b - a) * Unit(); }
    // Uniform integer in [a, b).
    int Int(int a, int b) {
        if (b <= a) {
            return a;
        }
        return a + static_cast<int>(engine() % static_cast<std::uint32_t>(b - a));
    }
    bool Chance(double p) { return Unit() < p; }
    // Approximately normal (sum of four uniforms), mean 0, given deviation.
    double Normal(double deviation) {
        double sum = Unit() + Unit() + Unit() + Unit() - 2.0;
        return sum * deviation * 1.7320508;
    }
    // A fresh generator derived from this one, for independent layers.
    Random Fork() { return Random(static_cast<std::uint32_t>(engine())); }

private:
    std::mt19937 engine;
};

}  // namespace pictures
