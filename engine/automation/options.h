#pragma once
// The command line of picture-tiles:
//
//   picture-tiles [--scene NAME] [--headless] [--size WxH] [--seed N] [--dt SECONDS]
//                 [--script FILE] [--data-dir DIR] [--cache-dir DIR] [--assets DIR]
//                 [--platform android|iphone|other] [--max-frames N] [--log FILE]
//                 [--safe-area L,T,R,B] [--help] [--version]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/ui/screen_insets.h"

namespace engine {

struct Options {
    std::string scene = "Menu";
    bool headless = false;
    int width = 540;  // window or offscreen size, pixels
    int height = 960;
    bool sizeGiven = false;
    std::optional<std::uint64_t> seed;
    std::optional<double> dt;  // fixed step, seconds
    std::string script;
    std::string dataDir;
    std::string cacheDir;
    std::string assetsDir;
    std::optional<RuntimePlatform> platform;
    std::optional<std::uint64_t> maxFrames;
    std::string logFile;
    // Insets of the screen's safe area in window pixels, as a phone's notch and corners
    // would give them.
    ScreenInsets safeArea;
    bool help = false;
    bool version = false;

    // The fixed step in force: --dt, else 1/60 s for scripted runs, else none (real time).
    double fixedStep() const;
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the option and the problem; empty when fine
    bool ok() const { return error.empty(); }
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace engine
