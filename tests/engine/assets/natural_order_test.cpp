// Natural name order: digit runs by number, letters without case, and a fixed order for
// names that only differ in leading zeros or case.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/natural_order.h"

namespace {

// The list is already in its final order, so it serves as both input and answer. "1" comes before
// "01" because equal numbers put fewer leading zeros first, and "a10c" comes before "A11" because
// 10 < 11 decides before case does. The two long x names hold numbers beyond 64 bits.
TEST(NaturalOrder, SortsDigitRunsByNumber) {
    const std::vector<std::string> expected = {
        "",
        "0",
        "1",
        "01",
        "2",
        "9",
        "10",
        "11",
        "99",
        "100",
        "a",
        "a2",
        "a10",
        "a10b",
        "a10c",
        "A11",
        "b",
        "img1x",
        "img2",
        "img12",
        "x99999999999999999999999",
        "x100000000000000000000000",
    };
    std::vector<std::string> names = expected;
    // The fixed seed gives the same shuffles on every run with a given standard library, so a
    // failing round can be repeated.
    std::mt19937 shuffle(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(names.begin(), names.end(), shuffle);
        engine::sortNatural(names);
        ASSERT_EQ(names, expected) << "round " << round;
    }
}

TEST(NaturalOrder, ComparesPairsBothWays) {
    struct Case {
        const char* smaller;
        const char* larger;
    };
    const Case cases[] = {
        {"2", "10"},   {"a2", "a10"},   {"Pictures/2", "Pictures/10"},
        {"1", "01"},   {"A", "a"},      {"apple", "Banana"},
        {"x-1", "x1"}, {"1.png", "1a"}, {"007", "8"},
        {"a", "a0"},   {"z9", "z10y"},  {"0000000000000000000000001", "2"},
    };
    // A sort needs a consistent order, so swapping the arguments must flip the sign.
    for (const Case& c : cases) {
        EXPECT_LT(engine::naturalCompare(c.smaller, c.larger), 0) << c.smaller << " < " << c.larger;
        EXPECT_GT(engine::naturalCompare(c.larger, c.smaller), 0) << c.larger << " > " << c.smaller;
        EXPECT_TRUE(engine::naturalLess(c.smaller, c.larger));
    }
    EXPECT_EQ(engine::naturalCompare("a10", "a10"), 0);
}

}  // namespace
