/*
 * Checks the MathUtils helpers in two ways: tables of exact answers where the result is fixed, and
 * repeated draws where it is random. The fixture reseeds the shared generator and mutes stderr
 * before a test, so the numbers a test draws do not depend on which tests ran before it. Table
 * tests loop over a local Case struct and put the input into the failure message. Draw tests check
 * bounds on single results, then coverage or frequency over the whole run. Tests that expect an
 * error log create an engine::LogCapture before the call and compare its texts afterwards.
 */
#include "src/util/math_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;
using ::testing::UnorderedElementsAre;

// Every test draws from a seeded shared generator, so a failure repeats.
class MathUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::random::seed(4242);
        // The negative-shift and too-few-values tests provoke error logs on purpose. They read
        // them through LogCapture, which does not need stderr.
        engine::log::setStderr(false);
    }
    // The switch is global to the process, so it has to be turned back on or later suites would
    // run muted.
    void TearDown() override { engine::log::setStderr(true); }
};

// Exact equality is meant here: the expected value is computed in double and rounded to float once
// at the end, while a computation in float could differ in the last bit.
TEST_F(MathUtilsTest, ConstantsAreTheNearestFloats) {
    EXPECT_EQ(MathUtils::SQRT_3, static_cast<float>(std::sqrt(3.0)));
    EXPECT_EQ(MathUtils::INV_SQRT_3, static_cast<float>(1.0 / std::sqrt(3.0)));
    EXPECT_EQ(MathUtils::TRIANGLE_HEIGHT_TO_SIDE, static_cast<float>(std::sqrt(3.0) / 2.0));
}

TEST_F(MathUtilsTest, NormalizeProbabilities) {
    struct Case {
        std::vector<float> input;
        std::vector<float> expected;
    };
    // Non-zero sums divide each entry: {1, 3} sums to 4 and gives 1/4 and 3/4, {3, -1} sums to 2
    // and gives 1.5 and -0.5. All these quotients are exact in binary, so the floats can be
    // compared without a tolerance.
    const Case cases[] = {
        {{2, 2}, {0.5f, 0.5f}},
        {{1, 3}, {0.25f, 0.75f}},
        {{0.25f, 0.75f}, {0.25f, 0.75f}},  // sums to 1: untouched
        {{0, 0}, {0, 0}},                  // sums to 0: untouched
        {{1, -1}, {1, -1}},                // sums to 0 through a negative entry
        {{3, -1}, {1.5f, -0.5f}},          // negatives are divided like the rest
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The call works in place, so it gets a copy and the table stays constant.
        std::vector<float> values = c.input;
        MathUtils::NormalizeProbabilities(values);
        EXPECT_THAT(values, ElementsAreArray(c.expected)) << "input size " << c.input.size();
    }
}

TEST_F(MathUtilsTest, GetRandomIntFromDistributionFollowsTheTable) {
    std::array<int, 3> hits{};
    // With 20000 draws the standard deviation of a frequency is at most about 0.0035, so the
    // tolerance of 0.02 below leaves more than five deviations for chance.
    constexpr int DRAWS = 20000;
    const std::vector<float> density = {0.2f, 0.3f, 0.5f};
    for (int i = 0; i < DRAWS; ++i) {
        const int index = MathUtils::GetRandomIntFromDistribution(density);
        // These must be ASSERTs: the index is used as a subscript right after, and a result of -1
        // would write outside hits.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++hits[static_cast<std::size_t>(index)];
    }
    for (std::size_t i = 0; i < density.size(); ++i) {
        EXPECT_NEAR(hits[i] / static_cast<double>(DRAWS), density[i], 0.02) << "index " << i;
    }
}

TEST_F(MathUtilsTest, GetRandomIntFromDistributionEdges) {
    // With no entries there is nothing to pick, and -1 stands for "no index".
    EXPECT_EQ(MathUtils::GetRandomIntFromDistribution({}), -1);
    const std::vector<float> zeroThenOne = {0.0f, 1.0f};
    const std::vector<float> onlyZero = {0.0f};
    for (int i = 0; i < 1000; ++i) {
        // A zero entry is never picked, not even for a draw of exactly 0.
        ASSERT_EQ(MathUtils::GetRandomIntFromDistribution(zeroThenOne), 1);
        ASSERT_EQ(MathUtils::GetRandomIntFromDistribution(onlyZero), -1);
    }
    // Entries summing to less than 1 leave the rest of the range to -1.
    const std::vector<float> quarter = {0.25f};
    // An entry of 0.25 should miss three times out of four, about 3000 of 4000 draws. The
    // tolerance of 0.03 is a little over four standard deviations.
    int misses = 0;
    for (int i = 0; i < 4000; ++i) {
        const int index = MathUtils::GetRandomIntFromDistribution(quarter);
        ASSERT_TRUE(index == 0 || index == -1);
        misses += index == -1;
    }
    EXPECT_NEAR(misses / 4000.0, 0.75, 0.03);
}

TEST_F(MathUtilsTest, GetRandomByteArray) {
    // The second argument is an exclusive upper bound, so 3 allows 0, 1 and 2. The set holds int
    // instead of bytes, so a failure prints numbers and not characters.
    const std::vector<std::uint8_t> bytes = MathUtils::GetRandomByteArray(300, 3);
    ASSERT_EQ(bytes.size(), 300u);
    EXPECT_THAT(std::set<int>(bytes.begin(), bytes.end()), ElementsAre(0, 1, 2));

    // If 255 itself could be drawn, 2000 bytes would almost surely contain it, so this catches a
    // bound that became inclusive.
    const std::vector<std::uint8_t> full = MathUtils::GetRandomByteArray(2000, 255);
    EXPECT_LT(*std::max_element(full.begin(), full.end()), 255);
    // No byte lies below a bound of 0; the array still has the requested size and is filled with
    // zeros.
    EXPECT_THAT(MathUtils::GetRandomByteArray(5, 0), ElementsAre(0, 0, 0, 0, 0));
    EXPECT_TRUE(MathUtils::GetRandomByteArray(0, 9).empty());
    EXPECT_THAT([] { MathUtils::GetRandomByteArray(-1, 9); },
                ThrowsMessage<std::invalid_argument>(HasSubstr("size must be >= 0")));
}

TEST_F(MathUtilsTest, RotateBitset6LeftExamples) {
    struct Case {
        // Kept as unsigned and cast only at the call, since streaming a uint8_t into the failure
        // message would print a character.
        unsigned bits;
        int shift;
        unsigned expected;
    };
    // Only the low six bits take part, and a bit leaving at bit 5 comes back at bit 0: 0b100001
    // turned by 1 gives 0b000011. The two high bits are dropped even for a shift of 0 (0b11000001
    // gives 0b000001). Shifts wrap at 6, so 7 acts like 1 and 12 changes nothing.
    const Case cases[] = {
        {0b100001, 1, 0b000011},   {0b110000, 2, 0b000011},   {0b111111, 3, 0b111111},
        {0b11000001, 0, 0b000001}, {0b000001, 6, 0b000001},   {0b000001, 5, 0b100000},
        {0b000001, 7, 0b000010},   {0b11111111, 1, 0b111111}, {0b101100, 12, 0b101100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtils::RotateBitset6Left(static_cast<std::uint8_t>(c.bits), c.shift),
                  c.expected)
            << "bits " << c.bits << " shift " << c.shift;
    }
}

// Compares every byte value against a simple one-step rotation kept alongside. Shifts 0 to 13
// cover two full turns and two steps more, so the wrap at 6 and at 12 is crossed.
TEST_F(MathUtilsTest, RotateBitset6LeftMatchesStepwiseRotation) {
    for (unsigned bits = 0; bits < 256; ++bits) {
        unsigned expected = bits & 0x3f;
        for (int shift = 0; shift < 14; ++shift) {
            ASSERT_EQ(MathUtils::RotateBitset6Left(static_cast<std::uint8_t>(bits), shift),
                      expected)
                << "bits " << bits << " shift " << shift;
            // One step left: the mask drops what passed bit 5 and expected >> 5 brings that bit
            // back at bit 0. It comes after the assertion, so expected always belongs to the
            // current shift.
            expected = ((expected << 1) & 0x3f) | (expected >> 5);
        }
    }
}

// A negative shift is reported but still yields a usable result, a turn to the right. By -1, the
// lowest bit of 0b000011 moves to bit 5, giving 0b100001; -7 is one full turn plus one step, so it
// equals -1.
TEST_F(MathUtilsTest, RotateBitset6LeftWithNegativeShiftLogsAndTurnsRight) {
    engine::LogCapture log;
    EXPECT_EQ(MathUtils::RotateBitset6Left(0b000011, -1), 0b100001);
    EXPECT_EQ(MathUtils::RotateBitset6Left(0b101010, -7), 0b010101);
    EXPECT_THAT(log.texts(engine::LogLevel::Error),
                ElementsAre("shift must be >= 0! current value: -1",
                            "shift must be >= 0! current value: -7"));
}

TEST_F(MathUtilsTest, DistanceSqIgnoreY) {
    // Only x and z count: 3 * 3 + 4 * 4 = 25, while the y difference of 12 adds nothing. The
    // result stays squared, not 5.
    EXPECT_FLOAT_EQ(MathUtils::DistanceSqIgnoreY({1, 5, 2}, {4, -7, 6}), 25.0f);
    EXPECT_FLOAT_EQ(MathUtils::DistanceSqIgnoreY({1, 100, 2}, {1, -100, 2}), 0.0f);
}

// Once sorted, a permutation of 0 to n - 1 holds i at index i, so {2, 0, 1} passes for n = 3. The
// size comparison at the end rejects extra values: {0, 1, 2, 3} gets through the loop for n = 3
// but fails there. The vector is taken by value, so sorting leaves the caller's order alone.
bool IsPermutationOfRange(std::vector<int> values, int n) {
    std::sort(values.begin(), values.end());
    for (int i = 0; i < n; ++i) {
        if (values[static_cast<std::size_t>(i)] != i) return false;
    }
    return static_cast<int>(values.size()) == n;
}

TEST_F(MathUtilsTest, GetRandomSubsetFromNOfSize) {
    for (int run = 0; run < 50; ++run) {
        EXPECT_TRUE(IsPermutationOfRange(MathUtils::GetRandomSubsetFromNOfSize(5, 5), 5));
        // The filter leaves exactly three values for three places, so the content is forced and
        // only the order may vary.
        EXPECT_THAT(MathUtils::GetRandomSubsetFromNOfSize(6, 3, [](int v) { return v % 2 == 0; }),
                    UnorderedElementsAre(0, 2, 4));
    }
    EXPECT_TRUE(MathUtils::GetRandomSubsetFromNOfSize(5, 0).empty());
    EXPECT_TRUE(MathUtils::GetRandomSubsetFromNOfSize(5, -3).empty());

    // Distinct values below n, every value reachable, order as drawn.
    std::set<int> seen;
    // A set of whole vectors, so the same three values in another order count again. There are 10
    // * 9 * 8 = 720 ordered choices, and 300 fair draws should give roughly 245 different ones,
    // well above the 100 asked for below.
    std::set<std::vector<int>> orders;
    for (int run = 0; run < 300; ++run) {
        const std::vector<int> subset = MathUtils::GetRandomSubsetFromNOfSize(10, 3);
        // A set drops duplicates, so a size of 3 proves that the drawn values are distinct.
        ASSERT_EQ(std::set<int>(subset.begin(), subset.end()).size(), 3u);
        for (const int v : subset) {
            ASSERT_GE(v, 0);
            ASSERT_LT(v, 10);
        }
        seen.insert(subset.begin(), subset.end());
        orders.insert(subset);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_GT(orders.size(), 100u);
}

// With too few values to pick from, the draw would never end: the call logs the error and
// returns every value it could use, the rest -1.
TEST_F(MathUtilsTest, GetRandomSubsetFromNOfSizeWithTooFewValues) {
    struct Case {
        int n;
        int subsetSize;
        MathUtils::IsValueAllowed filter;
        std::vector<int> usable;
        std::string error;
    };
    // An empty filter allows every value. The last row breaks both limits, 4 against n = 3 and 4
    // against two allowed values, and expects the message about n, so that check has priority.
    const Case cases[] = {
        {3, 5, {}, {0, 1, 2}, "subsetSize: 5 cannot be greater than n: 3"},
        {0, 2, {}, {}, "subsetSize: 2 cannot be greater than n: 0"},
        {10,
         4,
         [](int v) { return v < 2; },
         {0, 1},
         "subsetSize: 4 cannot be greater than the number of allowed values: 2"},
        {10,
         1,
         [](int) { return false; },
         {},
         "subsetSize: 1 cannot be greater than the number of allowed values: 0"},
        {3, 4, [](int v) { return v != 1; }, {0, 2}, "subsetSize: 4 cannot be greater than n: 3"},
    };
    for (const Case& c : cases) {
        // A new capture per row, so the final check sees exactly one message and it belongs to
        // this call.
        engine::LogCapture log;
        const std::vector<int> subset =
            MathUtils::GetRandomSubsetFromNOfSize(c.n, c.subsetSize, c.filter);
        // The result keeps the requested length even when it cannot be filled. An ASSERT, because
        // the iterator below is only valid if the vector is long enough.
        ASSERT_EQ(subset.size(), static_cast<std::size_t>(c.subsetSize)) << c.error;
        // Splits the result into usable values, in any order, and the -1 padding. For n = 10, size
        // 4 and the filter v < 2, the first two places hold 0 and 1 and the last two hold -1.
        const auto filled = subset.begin() + static_cast<std::ptrdiff_t>(c.usable.size());
        EXPECT_THAT(std::vector<int>(subset.begin(), filled),
                    ::testing::UnorderedElementsAreArray(c.usable))
            << c.error;
        EXPECT_TRUE(std::all_of(filled, subset.end(), [](int v) { return v == -1; })) << c.error;
        EXPECT_THAT(log.texts(engine::LogLevel::Error), ElementsAre(c.error));
    }
}

TEST_F(MathUtilsTest, PopulateArray) {
    std::vector<int> ints(4, 7);
    MathUtils::PopulateArray(ints, -1);
    EXPECT_THAT(ints, ElementsAre(-1, -1, -1, -1));

    std::array<float, 3> floats{1, 2, 3};
    MathUtils::PopulateArray(floats, 0.5f);
    EXPECT_THAT(floats, ElementsAre(0.5f, 0.5f, 0.5f));

    const auto shared = std::make_shared<int>(9);
    std::vector<std::shared_ptr<int>> pointers(3);
    MathUtils::PopulateArray(pointers, shared);
    // Comparing shared_ptr compares addresses, so each slot must point to the same int, not to
    // another one holding 9.
    for (const auto& p : pointers) EXPECT_EQ(p, shared);
}

TEST_F(MathUtilsTest, ArrayContainsValueInRange) {
    const std::vector<int> values = {3, 4, 5};
    struct Case {
        int value;
        int begin;
        int end;
        bool expected;
    };
    // The range is half-open: 5 sits at index 2, so [0, 2) misses it and [0, 3) finds it.
    const Case cases[] = {
        {5, 0, 2, false},
        {5, 0, 3, true},
        {3, 0, 1, true},
        {3, 1, 3, false},
        {4, 2, 2, false},
        {4, 3, 1, false},
        {4, 7, 5, false},  // an empty range touches no index,
                           // even outside the array
        {3, 0, 10, true},  // the search stops at the match before leaving the array
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtils::ArrayContainsValueInRange(values, c.value, c.begin, c.end), c.expected)
            << c.value << " in [" << c.begin << ", " << c.end << ")";
    }
    // 9 is not in the array, so the search runs on to index 3 and throws there. In the next check
    // it starts at -1 and throws before it can reach the 3 at index 0.
    EXPECT_THROW(MathUtils::ArrayContainsValueInRange(values, 9, 0, 4), std::out_of_range);
    EXPECT_THAT([&] { MathUtils::ArrayContainsValueInRange(values, 3, -1, 2); },
                ThrowsMessage<std::out_of_range>(HasSubstr("index -1 is outside")));
    // NaN is unequal to itself, so even the very element passed in is not found.
    const std::array<float, 2> nan = {std::numeric_limits<float>::quiet_NaN(), 1.0f};
    EXPECT_FALSE(MathUtils::ArrayContainsValueInRange(nan, nan[0], 0, 2));
}

TEST_F(MathUtilsTest, AreRectsIntersecting) {
    // The next float above 2 makes the smallest possible gap, so a tolerance in the comparison
    // would show up as a false overlap.
    const float justAbove2 = std::nextafter(2.0f, 3.0f);
    struct Case {
        const char* name;
        Rect a;
        Rect b;
        bool expected;
    };
    // Each rectangle reads xMin, yMin, xMax, yMax. Edges belong to the rectangle, so touching
    // counts as intersecting, even for one without any area.
    const Case cases[] = {
        {"overlap", {0, 0, 2, 2}, {1, 1, 3, 3}, true},
        {"containment", {0, 0, 10, 10}, {2, 3, 4, 5}, true},
        {"shared edge", {0, 0, 2, 2}, {2, 0, 4, 2}, true},
        {"shared corner", {0, 0, 2, 2}, {2, 2, 4, 4}, true},
        {"zero-width rectangle on an edge", {0, 0, 2, 2}, {2, 1, 2, 5}, true},
        {"zero-size rectangle on a corner", {0, 0, 2, 2}, {0, 0, 0, 0}, true},
        {"a hair apart in x", {0, 0, 2, 2}, {justAbove2, 0, 4, 2}, false},
        {"a hair apart in y", {0, 0, 2, 2}, {0, justAbove2, 2, 4}, false},
        {"apart in x only", {0, 0, 1, 1}, {5, 0, 6, 1}, false},
        {"apart in y only", {0, 0, 1, 1}, {0, -6, 1, -5}, false},
        {"negative coordinates", {-3, -3, -1, -1}, {-2, -2, 0, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtils::AreRectsIntersecting(c.a, c.b), c.expected) << c.name;
        // The answer must not depend on the argument order.
        EXPECT_EQ(MathUtils::AreRectsIntersecting(c.b, c.a), c.expected) << c.name << ", swapped";
    }
}

TEST_F(MathUtilsTest, RectFromCornersInAnyOrder) {
    const Rect expected = Rect::FromPositionAndSize(-1, 2, 4, 3);
    // Two corners on either diagonal, each pair in both orders, must give the same rectangle: x
    // from -1 to 3 and y from 2 to 5, so width 4 and height 3.
    for (const Rect r : {Rect::FromCorners(-1, 2, 3, 5), Rect::FromCorners(3, 5, -1, 2),
                         Rect::FromCorners(-1, 5, 3, 2), Rect::FromCorners(3, 2, -1, 5)}) {
        EXPECT_EQ(r.xMin, expected.xMin);
        EXPECT_EQ(r.yMin, expected.yMin);
        EXPECT_EQ(r.xMax, expected.xMax);
        EXPECT_EQ(r.yMax, expected.yMax);
        EXPECT_EQ(r.Width(), 4.0f);
        EXPECT_EQ(r.Height(), 3.0f);
    }
}

TEST_F(MathUtilsTest, GetRandom2DDirectionFixedAngles) {
    struct Case {
        float angle;
        glm::vec3 expected;
    };
    // Equal bounds leave a single possible angle, which makes the random call predictable. Angles
    // are in degrees, 0 points up and they grow counterclockwise, so 90 is left and -90 equals
    // 270.
    const Case cases[] = {
        {0, {0, 1, 0}}, {90, {-1, 0, 0}}, {180, {0, -1, 0}}, {270, {1, 0, 0}}, {-90, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 d = MathUtils::GetRandom2DDirection(c.angle, c.angle);
        // Sine and cosine of a rounded angle miss 0 by a tiny amount, hence the tolerance for x
        // and y; z must be exactly 0.
        EXPECT_NEAR(d.x, c.expected.x, 1e-6f) << c.angle;
        EXPECT_NEAR(d.y, c.expected.y, 1e-6f) << c.angle;
        EXPECT_EQ(d.z, 0.0f) << c.angle;
    }
}

TEST_F(MathUtilsTest, GetRandom2DDirectionDrawsUnitVectorsInTheRange) {
    bool leftHalf = false;
    bool rightHalf = false;
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 any = MathUtils::GetRandom2DDirection();
        ASSERT_NEAR(any.x * any.x + any.y * any.y, 1.0f, 1e-5f);
        ASSERT_EQ(any.z, 0.0f);
        // About a third of the circle lies beyond 0.5 on each side, so 500 draws over the full
        // circle set both flags almost surely.
        leftHalf |= any.x < -0.5f;
        rightHalf |= any.x > 0.5f;

        const glm::vec3 quarter = MathUtils::GetRandom2DDirection(0, 90);  // up to left
        // Between up and left x is never positive and y never negative; the small margin absorbs
        // rounding at the two ends.
        ASSERT_LE(quarter.x, 1e-6f);
        ASSERT_GE(quarter.y, -1e-6f);
    }
    EXPECT_TRUE(leftHalf && rightHalf);
}

}  // namespace
