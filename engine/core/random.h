#pragma once
// The platform's shared random generator: one per process, used by every draw of the
// game and the toolkit. Seeded from the OS at start unless the command line gives a seed.
//
// Only the raw output of std::mt19937 (and its seeding through std::seed_seq) is fixed by
// the C++ standard; the standard distributions map it differently in each library (GCC's
// libstdc++ and clang's libc++ deal different games from the same seed). So every draw
// here is made by this file's own method over the raw 32-bit words, and the same seed
// gives the same draws on every platform:
// - rangeInt(a, b): with n = b - a, words at or above the largest multiple of n below
//   2^32 are thrown away (so every value is equally likely) and a + word % n is returned.
// - rangeFloat(a, b): two words make a 53-bit integer k = (w1 >> 6) * 2^27 + (w2 >> 5);
//   u = k / (2^53 - 1) lies in [0, 1] with both ends reachable, and the result is
//   a + u * (b - a) computed in double and rounded to the nearest float.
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

// 0 <= v < n, each value equally likely, by the method above. n == 0 returns 0.
std::uint32_t below(std::uint32_t n);
// 0 <= u <= 1 in double precision, both ends reachable, by the method above.
double closedUnit();

std::mt19937& generator();

}  // namespace engine::random
