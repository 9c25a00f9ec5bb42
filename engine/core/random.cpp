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

std::uint32_t below(std::uint32_t n) {
    if (n == 0) return 0;
    // 2^32 % n computed in 32 bits: the words from 2^32 - (2^32 % n) up would favour the
    // small values, so they are drawn again (at most half of all words, usually none).
    const std::uint32_t rest = (0u - n) % n;
    const std::uint32_t limit = 0u - rest;  // 0 stands for 2^32: every word is kept
    std::uint32_t word = static_cast<std::uint32_t>(generator()());
    while (limit != 0 && word >= limit) word = static_cast<std::uint32_t>(generator()());
    return word % n;
}

double closedUnit() {
    const std::uint64_t high = static_cast<std::uint32_t>(generator()()) >> 6;  // 26 bits
    const std::uint64_t low = static_cast<std::uint32_t>(generator()()) >> 5;   // 27 bits
    const std::uint64_t k = (high << 27) | low;
    return static_cast<double>(k) / 9007199254740991.0;  // 2^53 - 1
}

int rangeInt(int a, int b) {
    if (b <= a) return a;
    const auto width = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + below(width));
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
