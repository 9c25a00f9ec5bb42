#pragma once
// MathUtils: stateless helpers for probability tables, random picks, 6-bit rotation,
// distances on the XZ plane, random directions in the XY plane, small array utilities and
// the rectangle overlap test used by the sprite hit tests.
//
// Every random draw goes through the shared generator (engine/core/random.h). Operations
// whose caller breaks their contract throw: std::out_of_range for an index outside an
// array, std::invalid_argument for a negative size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "src/util/rect.h"

class MathUtils {
public:
    MathUtils() = delete;

    static constexpr float SQRT_3 = 1.7320508f;
    static constexpr float INV_SQRT_3 = 0.57735026f;
    // The height of an equilateral triangle per unit of side (sqrt(3) / 2).
    static constexpr float TRIANGLE_HEIGHT_TO_SIDE = 0.8660254f;

    // Filters the values GetRandomSubsetFromNOfSize may pick; an empty function accepts all.
    using IsValueAllowed = std::function<bool(int val)>;

    // Divides every entry by the sum of all entries, unless that sum is exactly 0 or 1.
    static void NormalizeProbabilities(std::span<float> probabilities);

    // Index i with probability density[i] for a normalised table; -1 when the entries sum
    // to less than the drawn number in [0, 1] (an empty table always gives -1).
    static int GetRandomIntFromDistribution(std::span<const float> density);

    // `size` bytes, each drawn with 0 <= byte < maxValue (all 0 when maxValue is 0).
    // Throws std::invalid_argument for a negative size.
    static std::vector<std::uint8_t> GetRandomByteArray(int size, std::uint8_t maxValue);

    // Turns the low six bits to the left by `shift` places as a ring; bits 6 and 7 of the
    // input are dropped, so the result lies in 0..63. A negative shift is logged as an
    // error and then turns to the right by -shift places.
    static std::uint8_t RotateBitset6Left(std::uint8_t bitset6, int shift);

    // Squared distance of the two points projected on the XZ plane (y is ignored).
    static float DistanceSqIgnoreY(glm::vec3 point1, glm::vec3 point2);

    // `subsetSize` distinct values of 0..n-1, in the order drawn, each accepted by
    // `isValueAllowed` when one is given. When fewer than `subsetSize` values qualify, the
    // error is logged and the result holds every qualifying value in random order, the
    // remaining entries -1. A subsetSize of 0 or less gives an empty array.
    static std::vector<int> GetRandomSubsetFromNOfSize(int n, int subsetSize,
                                                       const IsValueAllowed& isValueAllowed = {});

    // Sets every element of `array` to `someValue` (a copy each; for pointer-like elements
    // all of them then share one object).
    template <std::ranges::forward_range R>
    static void PopulateArray(R&& array, const std::ranges::range_value_t<R>& someValue) {
        for (auto&& element : array) element = someValue;
    }

    // Whether some index i with beginIndex <= i < endIndex holds an element == someValue.
    // Indices are visited in rising order and the search stops at the first match; an index
    // outside the array that is reached throws std::out_of_range.
    template <std::ranges::random_access_range R>
    static bool ArrayContainsValueInRange(const R& array,
                                          const std::ranges::range_value_t<R>& someValue,
                                          int beginIndex, int endIndex) {
        const auto size = static_cast<std::ptrdiff_t>(std::ranges::size(array));
        for (int i = beginIndex; i < endIndex; ++i) {
            if (i < 0 || i >= size) {
                throw std::out_of_range("MathUtils::ArrayContainsValueInRange(): index " +
                                        std::to_string(i) + " is outside an array of " +
                                        std::to_string(size) + " elements");
            }
            if (std::ranges::begin(array)[i] == someValue) return true;
        }
        return false;
    }

    // True when the rectangles overlap or touch: edges and corners count, and so does a
    // rectangle of zero width or height lying on the other's edge. Symmetric.
    static bool AreRectsIntersecting(Rect r1, Rect r2);

    // A unit vector in the XY plane: (0, 1, 0) turned by a random angle of 0..360 degrees
    // about +z.
    static glm::vec3 GetRandom2DDirection();
    // The same with the angle drawn from minAngle..maxAngle (degrees, both ends included);
    // angle a gives (-sin a, cos a, 0).
    static glm::vec3 GetRandom2DDirection(float minAngle, float maxAngle);
};
