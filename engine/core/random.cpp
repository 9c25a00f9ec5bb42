#include "engine/core/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

namespace engine::random {
namespace {

void seedFromDevice(std::mt19937& generator) {
    try {
        std::random_device device;
        std::seed_seq sequence{device(), device(), device(), device(),
                               device(), device(), device(), device()};
        generator.seed(sequence);
    } catch (const std::exception&) {
        // No entropy source: the clock still gives a different game each run.
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        const auto bits = static_cast<std::uint64_t>(ticks);
        std::seed_seq sequence{static_cast<std::uint32_t>(bits),
                               static_cast<std::uint32_t>(bits >> 32)};
        generator.seed(sequence);
    }
}

// 0 <= u <= 1 in double precision, both ends included.
double closedUnit() {
    std::uniform_real_distribution<double> distribution(0.0, std::nextafter(1.0, 2.0));
    return std::min(distribution(generator()), 1.0);
}

}  // namespace

std::mt19937& generator() {
    static std::mt19937 instance = [] {
        std::mt19937 g;
        seedFromDevice(g);
        return g;
    }();
    return instance;
}

void seed(std::uint64_t value) {
    // Both halves take part, so seeds that differ only in their high bits give other draws.
    std::seed_seq sequence{static_cast<std::uint32_t>(value),
                           static_cast<std::uint32_t>(value >> 32)};
    generator().seed(sequence);
}

void seedFromOS() {
    seedFromDevice(generator());
}

int rangeInt(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> distribution(a, b - 1);
    return distribution(generator());
}

float rangeFloat(float a, float b) {
    if (!std::isfinite(a) || !std::isfinite(b)) {
        if (std::isfinite(a)) return a;
        if (std::isfinite(b)) return b;
        return 0.0f;
    }
    if (b < a) std::swap(a, b);
    if (a == b) return a;
    // Computed in double so that even -FLT_MAX..FLT_MAX has a finite width; rounding to the
    // nearest float makes both ends reachable, the clamp keeps rounding inside the range.
    const double width = static_cast<double>(b) - static_cast<double>(a);
    const auto v = static_cast<float>(static_cast<double>(a) + closedUnit() * width);
    return std::clamp(v, a, b);
}

float value01() {
    return rangeFloat(0.0f, 1.0f);
}

}  // namespace engine::random
