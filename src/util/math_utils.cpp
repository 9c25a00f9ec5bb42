/*
 * Implements the random picks, the six-bit rotation and the small geometry helpers. No state is
 * kept here, but the random functions advance the shared generator, so the number and order of
 * draws affect what later callers get. The subset pick is the involved one: it first counts the
 * allowed values, then either draws until it has enough or hands out all that qualify.
 */
#include "src/util/math_utils.h"

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/util/randomness_utils.h"

namespace {

// The overlap test's own min and max: NaN and signed zeros fall to the second argument.
float MaxOf(float a, float b) {
    return a > b ? a : b;
}
float MinOf(float a, float b) {
    return a < b ? a : b;
}

// Whether at least `wanted` values of 0..n-1 pass the filter; stops at the wanted-th.
bool HasAllowedValues(int n, int wanted, const MathUtils::IsValueAllowed& isValueAllowed) {
    int found = 0;
    for (int v = 0; v < n && found < wanted; ++v) {
        if (isValueAllowed(v)) ++found;
    }
    return found >= wanted;
}

}  // namespace

void MathUtils::NormalizeProbabilities(std::span<float> probabilities) {
    float sum = 0.0f;
    for (const float p : probabilities) sum += p;
    // A table of zeros must leave here, since dividing by its sum would fill it with NaN. {1, 1,
    // 2} has the sum 4 and becomes {0.25, 0.25, 0.5}.
    if (sum == 0.0f || sum == 1.0f) return;
    for (float& p : probabilities) p /= sum;
}

int MathUtils::GetRandomIntFromDistribution(std::span<const float> density) {
    float r = engine::random::rangeFloat(0.0f, 1.0f);
    for (std::size_t i = 0; i < density.size(); ++i) {
        // Subtracting the entries passed turns the draw into an offset within the current entry.
        // For {0.2, 0.5, 0.3} and a draw of 0.6, entry 0 is passed, 0.4 remains, and 0.4 < 0.5
        // gives index 1. The strict comparison keeps an entry of 0 from being picked.
        if (r < density[i]) return static_cast<int>(i);
        r -= density[i];
    }
    // A normalised table can end here too: a draw of exactly 1 passes the single entry of {1.0}.
    // Callers must therefore expect -1 before using the result as an index.
    return -1;
}

std::vector<std::uint8_t> MathUtils::GetRandomByteArray(int size, std::uint8_t maxValue) {
    if (size < 0) {
        throw std::invalid_argument("MathUtils::GetRandomByteArray(): size must be >= 0, got " +
                                    std::to_string(size));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (std::uint8_t& b : bytes) {
        // The upper bound is exclusive, so even a maxValue of 255 gives bytes of at most 254.
        b = static_cast<std::uint8_t>(engine::random::rangeInt(0, maxValue));
    }
    return bytes;
}

std::uint8_t MathUtils::RotateBitset6Left(std::uint8_t bitset6, int shift) {
    if (shift < 0)
        engine::log::error("shift must be >= 0! current value: " + std::to_string(shift));
    // A turn to the left by a negative count is the same turn to the right.
    const unsigned s = static_cast<unsigned>((shift % 6 + 6) % 6);
    const unsigned bits = bitset6;
    // `low` holds the bits that stay inside the ring when moved up, `high` the top `s` bits that
    // wrap round to the bottom. For 100110 and a shift of 2, low = 000110 becomes 011000, high =
    // 100000 becomes 000010, and together they give 011010.
    const unsigned low = bits & ((1u << (6 - s)) - 1u);
    const unsigned high = bits & (((1u << s) - 1u) << (6 - s));
    return static_cast<std::uint8_t>((low << s) | (high >> (6 - s)));
}

float MathUtils::DistanceSqIgnoreY(glm::vec3 point1, glm::vec3 point2) {
    const float dx = point1.x - point2.x;
    const float dz = point1.z - point2.z;
    // No root is taken, so compare the result with a squared distance: offsets of 3 in x and 4 in
    // z give 25, not 5.
    return dx * dx + dz * dz;
}

std::vector<int> MathUtils::GetRandomSubsetFromNOfSize(int n, int subsetSize,
                                                       const IsValueAllowed& isValueAllowed) {
    // This only logs. The call goes on, and as at most n values can qualify, it ends in the branch
    // for too few values.
    if (subsetSize > n) {
        engine::log::error("subsetSize: " + std::to_string(subsetSize) +
                           " cannot be greater than n: " + std::to_string(n));
    }
    std::vector<int> result(subsetSize > 0 ? static_cast<std::size_t>(subsetSize) : 0);
    PopulateArray(result, -1);
    if (subsetSize <= 0) return result;

    // Drawing until `subsetSize` values are found never ends when too few values qualify,
    // so find out first. The scan stops as soon as enough values are known; without a
    // filter every value below n qualifies.
    const bool enoughValues =
        isValueAllowed ? HasAllowedValues(n, subsetSize, isValueAllowed) : subsetSize <= n;
    if (!enoughValues) {
        // The filter is asked again here and in the drawing loop, so it must give the same answer
        // for a value throughout the call; both branches rely on the count made above.
        std::vector<int> qualifying;
        for (int v = 0; v < n; ++v) {
            if (!isValueAllowed || isValueAllowed(v)) qualifying.push_back(v);
        }
        // When subsetSize exceeds n, the error has already been logged at the top.
        if (subsetSize <= n) {
            engine::log::error("subsetSize: " + std::to_string(subsetSize) +
                               " cannot be greater than the number of allowed values: " +
                               std::to_string(qualifying.size()));
        }
        // The list is shorter than `result` here, so the index stays in range. With n = 5,
        // subsetSize = 4 and only even values allowed, the result may be {4, 0, 2, -1}.
        for (std::size_t filled = 0; !qualifying.empty(); ++filled) {
            result[filled] = RandomnessUtils::GetAndRemoveRandomElementFromList(qualifying);
        }
        return result;
    }

    int filled = 0;
    while (filled < subsetSize) {
        const int v = engine::random::rangeInt(0, n);
        // Only the first `filled` entries are searched, as the rest still hold -1. A repeated
        // value is drawn anew without asking the filter again.
        if (ArrayContainsValueInRange(result, v, 0, filled)) continue;
        if (isValueAllowed && !isValueAllowed(v)) continue;
        result[static_cast<std::size_t>(filled)] = v;
        ++filled;
    }
    return result;
}

bool MathUtils::AreRectsIntersecting(Rect r1, Rect r2) {
    // The bounds of the common area. For x ranges 0..2 and 2..5, left and right are both 2, which
    // counts as touching; for 0..1 and 2..5, left = 2 exceeds right = 1.
    const float left = MaxOf(r1.xMin, r2.xMin);
    const float right = MinOf(r1.xMax, r2.xMax);
    const float bottom = MaxOf(r1.yMin, r2.yMin);
    const float top = MinOf(r1.yMax, r2.yMax);
    return left <= right && bottom <= top;
}

glm::vec3 MathUtils::GetRandom2DDirection() {
    return GetRandom2DDirection(0.0f, 360.0f);
}

glm::vec3 MathUtils::GetRandom2DDirection(float minAngle, float maxAngle) {
    const float radians = glm::radians(engine::random::rangeFloat(minAngle, maxAngle));
    // A growing angle turns from +y towards -x: 0 degrees gives (0, 1, 0) and 90 degrees gives
    // (-1, 0, 0), up to rounding.
    return glm::vec3(-std::sin(radians), std::cos(radians), 0.0f);
}
