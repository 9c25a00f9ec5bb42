#pragma once
// The platform's shared random generator: one per process, used by every draw of the
// game and the toolkit. Seeded from the OS at start unless the command line gives a seed.
#include <cstdint>
#include <random>

namespace engine::random {

// The same seed gives the same sequence of draws on every run (all 64 bits count).
void seed(std::uint64_t value);
// Seeds from std::random_device; the generator starts this way.
void seedFromOS();

// a <= v < b. When b <= a, returns a.
int rangeInt(int a, int b);
// a <= v <= b (both ends reachable). When b < a the ends are swapped. A bound that is not
// finite (NaN, infinity) leaves nothing to draw from: the result is the other bound, or 0
// when neither is finite.
float rangeFloat(float a, float b);
// 0 <= v <= 1.
float value01();

std::mt19937& generator();

}  // namespace engine::random
