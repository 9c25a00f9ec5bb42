// Numbers to and from text: the engine's own method (used where the standard library lacks
// the floating-point std::to_chars / std::from_chars) against this build's library.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/number_text.h"

namespace {

// The written text has no terminating zero, so the string is built from the range up to the
// returned end. The type parameter keeps a float a float: 0.1f must give "0.1", not the longer
// digits of the nearest double.
template <class T>
std::string portableText(T x) {
    char buf[64];
    auto [end, ec] = engine::portable::toChars(buf, buf + sizeof buf, x);
    EXPECT_EQ(ec, std::errc());
    return std::string(buf, end);
}

template <class T>
std::string libraryText(T x) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    EXPECT_EQ(ec, std::errc());
    return std::string(buf, end);
}

}  // namespace

TEST(NumberText, ShortestTextMatchesTheLibraryForChosenValues) {
    // Covers both signs of zero, values around the switch between plain and exponent form, and the
    // smallest and largest doubles. The shorter form wins: 100 stays "100" because "1e+02" is
    // longer, while 1e20 becomes "1e+20". Comparing text rather than values also tells -0.0 from
    // 0.0.
    const std::vector<double> doubles = {0.0,
                                         -0.0,
                                         1.0,
                                         -1.0,
                                         0.1,
                                         0.022,
                                         -1.04978,
                                         1e20,
                                         1e21,
                                         1e-5,
                                         1e-7,
                                         123456,
                                         1234567,
                                         0.5,
                                         3.14159,
                                         1e300,
                                         5e-324,
                                         2.2250738585072014e-308,
                                         1.7976931348623157e308,
                                         100,
                                         1e16,
                                         12345678901234567.0};
    for (double x : doubles) EXPECT_EQ(portableText(x), libraryText(x)) << x;
    const std::vector<float> floats = {0.0f,      -0.0f,       0.1f,  0.022f,
                                       -1.04978f, 1.2383163f,  1e10f, 3.4028235e38f,
                                       1e-45f,    16777216.0f, 0.3f,  360.0f};
    for (float x : floats) EXPECT_EQ(portableText(x), libraryText(x)) << x;
    EXPECT_EQ(portableText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(portableText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(portableText(std::nan("")), "nan");
}

TEST(NumberText, RandomFloatsReadBackAndMatchTheLibrary) {
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 words(3);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns, unlike random values in a range, reach all exponents, tiny
        // denormals included.
        std::uint32_t bits = static_cast<std::uint32_t>(words());
        float x;
        std::memcpy(&x, &bits, sizeof x);
        // Patterns with all exponent bits set are infinities or NaNs, about 1 in 256; a NaN would
        // fail the equality check below even when read correctly.
        if (!std::isfinite(x)) continue;
        const std::string text = portableText(x);
        ASSERT_EQ(text, libraryText(x)) << "bits " << bits;
        float back = 0;
        auto [p, ec] = engine::portable::fromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc());
        // The whole text must be consumed; a reader that stopped early could still return a nearby
        // value.
        ASSERT_EQ(p, text.data() + text.size());
        ASSERT_EQ(back, x);
    }
}

// One input with the result expected from both readers. The value is not looked at when an error
// is expected.
struct ParseCase {
    const char* text;
    std::errc ec;
    int consumed;  // characters taken
    double value;  // when ec is success
};

class NumberTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(NumberTextParse, FollowsTheLibrarysGrammar) {
    const ParseCase c = GetParam();
    const char* first = c.text;
    const char* last = c.text + std::strlen(c.text);
    // No case parses to -7, so a reader that wrote nothing, or wrote on failure, is noticed.
    double mine = -7;
    double theirs = -7;
    const auto a = engine::portable::fromChars(first, last, mine);
    const auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(a.ec, c.ec);
    EXPECT_EQ(a.ptr - first, c.consumed);
    // The library is held to the same table, which separates a wrong expectation from a fault in
    // the engine's reader.
    EXPECT_EQ(b.ec, a.ec) << "this build's library reads it otherwise";
    EXPECT_EQ(b.ptr, a.ptr) << "this build's library reads it otherwise";
    if (c.ec == std::errc()) {
        // A NaN is unequal to itself, so it needs its own check.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(mine));
        } else {
            EXPECT_EQ(mine, c.value);
            EXPECT_EQ(mine, theirs);
        }
    } else {
        EXPECT_EQ(mine, -7) << "a failed read leaves the value as it was";
    }
}

const double kNan = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();
// A number ends where the grammar stops matching, and the rest is left unread. "1e" takes 1
// character because an exponent without digits is given back, "0x10" takes only the "0", and
// "nan(" takes 3 because the bracket never closes. Too large or too small is still a well-formed
// number: "1e999" reports out of range but takes all 5 characters. Text that does not begin with a
// number, a plus sign and a leading space included, takes none.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextParse,
    testing::Values(
        ParseCase{"1.5", std::errc(), 3, 1.5}, ParseCase{"-0.25x", std::errc(), 5, -0.25},
        ParseCase{".5", std::errc(), 2, 0.5}, ParseCase{"5.", std::errc(), 2, 5.0},
        ParseCase{"1e3", std::errc(), 3, 1000}, ParseCase{"1e", std::errc(), 1, 1},
        ParseCase{"2E-2", std::errc(), 4, 0.02}, ParseCase{"1e+", std::errc(), 1, 1},
        ParseCase{"0x10", std::errc(), 1, 0}, ParseCase{"inf", std::errc(), 3, kInf},
        ParseCase{"-Infinity", std::errc(), 9, -kInf}, ParseCase{"nan(1)", std::errc(), 6, kNan},
        ParseCase{"nan(", std::errc(), 3, kNan}, ParseCase{"+1", std::errc::invalid_argument, 0, 0},
        ParseCase{" 1", std::errc::invalid_argument, 0, 0},
        ParseCase{"", std::errc::invalid_argument, 0, 0},
        ParseCase{".", std::errc::invalid_argument, 0, 0},
        ParseCase{"-", std::errc::invalid_argument, 0, 0},
        ParseCase{"1e999", std::errc::result_out_of_range, 5, 0},
        ParseCase{"1e-999", std::errc::result_out_of_range, 6, 0},
        ParseCase{"4e-320", std::errc(), 6, 4e-320}));

TEST(NumberText, TooSmallABufferIsReportedAndLeftAlone) {
    char buf[4] = {'x', 'x', 'x', 'x'};
    // The text "0.125" needs 5 characters and only 3 are offered. The returned end is then the end
    // of the range, not the place where writing stopped.
    auto [end, ec] = engine::portable::toChars(buf, buf + 3, 0.125);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, buf + 3);
    EXPECT_EQ(buf[0], 'x');
}
