/*
 * Checks how engine::parseOptions turns an argument list into Options and how it reports input it
 * rejects. Arguments are passed as separate strings with no program name in front. Accepted values
 * are read from `options`, while rejected input shows in ok() and `error`.
 */
#include <gtest/gtest.h>

#include "engine/automation/options.h"

namespace {

// Each option takes its value from the next argument, except --headless, which stands alone.
TEST(OptionsTest, ParsesEveryOption) {
    auto r = engine::parseOptions(
        {"--scene", "GameSwapTiles", "--headless", "--size",   "720x1280", "--seed",
         "42",      "--dt",          "0.02",       "--script", "a.txt",    "--data-dir",
         "/tmp/d",  "--cache-dir",   "/tmp/c",     "--assets", "/tmp/a",   "--platform",
         "android", "--max-frames",  "10",         "--log",    "/tmp/l"});
    // Stops on a parse error, because the checks below dereference seed, platform and maxFrames.
    ASSERT_TRUE(r.ok()) << r.error;
    const engine::Options& o = r.options;
    EXPECT_EQ(o.scene, "GameSwapTiles");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(*o.seed, 42u);
    // A script is given too, so --dt must win over the 1/60 default of script runs.
    EXPECT_DOUBLE_EQ(o.fixedStep(), 0.02);
    EXPECT_EQ(*o.platform, engine::RuntimePlatform::Android);
    EXPECT_EQ(*o.maxFrames, 10u);
}

TEST(OptionsTest, SafeAreaTakesFourInsetsInPixels) {
    auto r = engine::parseOptions({"--safe-area", "0,40,12.5,0"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.safeArea, (engine::ScreenInsets{0, 40, 12.5f, 0}));
    EXPECT_EQ(engine::parseOptions({}).options.safeArea, engine::ScreenInsets{});
}

TEST(OptionsTest, ScriptsDefaultToSixtyFramesASecond) {
    EXPECT_DOUBLE_EQ(engine::parseOptions({"--script", "x"}).options.fixedStep(), 1.0 / 60);
    EXPECT_DOUBLE_EQ(engine::parseOptions({}).options.fixedStep(), 0.0);
}

TEST(OptionsTest, BadInputGivesOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* mention;
    };
    // `0x100` is a width of 0 by a height of 100. A safe area needs exactly four insets, none
    // negative, so three, five and -4 are all refused.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--size", "12"}, "--size"},
        {{"--size", "0x100"}, "--size"},
        {{"--seed", "-1"}, "--seed"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--platform", "windows"}, "--platform"},
        {{"--max-frames", "0"}, "--max-frames"},
        {{"--scene"}, "--scene"},
        {{"--safe-area", "1,2,3"}, "--safe-area"},
        {{"--safe-area", "1,2,3,-4"}, "--safe-area"},
        {{"--safe-area", "0,40,0,0,0"}, "--safe-area"},
    };
    for (const Case& c : cases) {
        auto r = engine::parseOptions(c.args);
        EXPECT_FALSE(r.ok()) << c.mention;
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
