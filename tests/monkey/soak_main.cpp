// soak_runner: many games of one puzzle type won by the solver (soak_run.h).
//
//   soak_runner --puzzle rotate|swap [--games N] [--sample-every N] [--games-per-visit N]
//               [--grid CxR] [--size WxH] [--seed N] [--baseline-game N] [--assets DIR]
// Fails (exit 1) when the puzzle's scene is not in the assets folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/monkey/game_harness.h"
#include "tests/monkey/soak_run.h"

namespace {

bool number(const char* text, long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *end == '\0' && out > 0;
}

bool pair(const char* text, glm::ivec2& out) {
    if (!text) return false;
    int a = 0, b = 0;
    char sep = 0, extra = 0;
    if (std::sscanf(text, "%d%c%d%c", &a, &sep, &b, &extra) != 3 || sep != 'x' || a < 1 || b < 1)
        return false;
    out = {a, b};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    monkey::SoakConfig config;
#if defined(__SANITIZE_ADDRESS__)
    config.checkMemory = false;
#endif
    // Every option takes a value.
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        bool ok = true;
        if (arg == "--puzzle" && value) {
            const std::string p = value;
            ok = p == "rotate" || p == "swap";
            config.puzzle = p == "swap" ? monkey::Puzzle::Swap : monkey::Puzzle::Rotate;
        } else if (arg == "--games") {
            ok = number(value, n);
            config.games = static_cast<int>(n);
        } else if (arg == "--sample-every") {
            ok = number(value, n);
            config.sampleEvery = static_cast<int>(n);
        } else if (arg == "--games-per-visit") {
            ok = number(value, n);
            config.gamesPerVisit = static_cast<int>(n);
        } else if (arg == "--baseline-game") {
            ok = number(value, n);
            config.baselineGame = static_cast<int>(n);
        } else if (arg == "--seed") {
            ok = number(value, n);
            config.seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--grid") {
            ok = pair(value, config.grid);
        } else if (arg == "--size") {
            ok = pair(value, config.size);
        } else if (arg == "--assets" && value) {
            config.assetsDir = value;
        } else {
            ok = false;
            value = nullptr;
        }
        if (!ok) {
            std::fprintf(stderr, "soak_runner: bad or incomplete option %s %s\n", arg.c_str(),
                         value ? value : "");
            return 2;
        }
    }
    const std::filesystem::path scene =
        std::filesystem::path(config.assetsDir.empty() ? monkey::defaultAssetsDir()
                                                       : config.assetsDir) /
        "scenes" / (std::string(monkey::puzzleScene(config.puzzle)) + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(scene, ec)) {
        // A soak that cannot play counts as failed: an assets folder without the puzzle must
        // not pass for a puzzle that keeps its memory flat.
        std::fprintf(stderr, "soak_runner: FAILED: %s is missing: nothing to soak\n",
                     scene.c_str());
        return 1;
    }
    return monkey::runSoak(config);
}
