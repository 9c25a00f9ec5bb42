/*
 * Plays the configured number of games in visits to one puzzle, then judges whether live objects
 * and peak memory stayed flat. An outer loop checks the menu's object count and enters the puzzle;
 * an inner loop solves games, records samples, scans the log for errors and polls for a stop
 * request. The samples are then compared, the first one at or past a baseline game against the
 * last. A failed step, a logged error or a stop request returns early, before that comparison.
 */
#include "tests/monkey/soak_run.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "tests/monkey/crash_context.h"
#include "tests/monkey/game_harness.h"
#include "tests/monkey/invariants.h"
#include "tests/monkey/stop_request.h"

namespace monkey {

namespace {

struct Sample {
    int games = 0;
    Memory memory;
    size_t objects = 0;
    size_t routines = 0;
};

const char* puzzleName(Puzzle p) {
    return p == Puzzle::Rotate ? "rotate" : "swap";
}

// Relative change as a fraction: from 200 to 203 gives 0.015. A starting value of zero gives 0
// instead of a division by zero.
double growth(double from, double to) {
    return from > 0 ? (to - from) / from : 0;
}

}  // namespace

int runSoak(const SoakConfig& config) {
    const char* name = puzzleName(config.puzzle);
    crash::install(std::string("soak_runner --puzzle ") + name);
    // Before the game's SDL starts, so that a CI timeout or Ctrl-C reaches the run.
    stop::install();
    engine::log::setStderr(false);
    engine::LogCapture log;
    const auto began = std::chrono::steady_clock::now();

    GameHarness harness;
    HarnessConfig hc;
    hc.seed = config.seed;
    hc.size = config.size;
    hc.assetsDir = config.assetsDir;
    std::string error;
    if (!harness.start(hc, error)) {
        std::fprintf(stderr, "soak: the game did not start: %s\n", error.c_str());
        return 1;
    }
    PuzzleDriver driver(harness);
    // Prints whatever `error` holds at the time of the call, so it must be filled first. Game
    // numbers count from 1: callers pass games + 1 while a game is still unwon and games once it
    // has been counted.
    auto failed = [&](int game) {
        std::fprintf(stderr, "soak: %s: FAILED in game %d (frame %llu, scene %s): %s\n", name, game,
                     static_cast<unsigned long long>(harness.frames()),
                     harness.engine().sceneName().c_str(), error.c_str());
        for (const engine::LogLine& line : log.lines())
            if (line.level == engine::LogLevel::Error)
                std::fprintf(stderr, "soak:   error logged: %s\n", line.text.c_str());
        return 1;
    };

    std::vector<Sample> samples;
    size_t menuObjects = 0;
    size_t pictures = 0;  // thumbnails the menu offers: each visit takes the next one
    int games = 0;
    for (int visit = 0; games < config.games; ++visit) {
        const size_t inMenu = InvariantChecker::liveObjects(harness.engine());
        if (visit == 0) {
            menuObjects = inMenu;
            // The same grid the driver taps, so a moved menu cannot shrink the count to 0.
            const engine::Object* thumbnails = driver.thumbnails();
            pictures = thumbnails ? thumbnails->childCount() : 0;
        }
        // The comparison is exact, with no tolerance, so a single object left behind by a visit
        // fails the run. The first visit only sets the reference.
        if (inMenu != menuObjects) {
            error = "the menu came back with " + std::to_string(inMenu) + " live objects, " +
                    std::to_string(menuObjects) + " the first time";
            return failed(games + 1);
        }
        if (!driver.enterPuzzle(config.puzzle, config.grid, visit, error)) return failed(games + 1);
        // The total also bounds the inner loop: 250 games at 100 per visit make visits of 100, 100
        // and 50.
        for (int inVisit = 0; inVisit < config.gamesPerVisit && games < config.games; ++inVisit) {
            crash::setEvent(static_cast<std::uint64_t>(games));
            // Entering the puzzle already starts its first game, so only the later games of a
            // visit need the tap that follows a victory.
            if (inVisit > 0 && !driver.startNextGame(error)) return failed(games + 1);
            if (!driver.solve(config.puzzle, error)) return failed(games + 1);
            ++games;
            // Game 1 is sampled whatever the interval, so samples is not empty once a game has
            // been won; samples.back() after the loop relies on that.
            if (games == 1 || games % config.sampleEvery == 0) {
                // Effects still on screen would be counted as live objects and make samples differ
                // by chance, so they must end before the figures are read.
                if (!driver.waitForEffectsToEnd(error)) return failed(games);
                Sample s;
                s.games = games;
                s.memory = processMemory();
                s.objects = InvariantChecker::liveObjects(harness.engine());
                s.routines = harness.engine().routineCount();
                samples.push_back(s);
                std::fprintf(stderr,
                             "soak: %s game %d: peak RSS %ld KiB, RSS %ld KiB, live objects %zu, "
                             "routines %zu\n",
                             name, games, s.memory.peakKiB, s.memory.currentKiB, s.objects,
                             s.routines);
            }
            // The capture would grow with every logged sound; only errors matter here.
            for (const engine::LogLine& line : log.lines())
                if (line.level == engine::LogLevel::Error) {
                    error = "error logged: " + line.text;
                    return failed(games);
                }
            // Clearing comes after the scan, so each scan sees just the lines logged since the
            // previous one, and failed() can still list the errors.
            log.clear();
            // Polled after the win is counted and its log scanned, so an error in that game is
            // reported as a failure before the stop is honoured.
            if (stop::requested()) {
                const Memory m = processMemory();
                std::fprintf(stderr,
                             "soak: %s: stopped by %s after %d of %d games in %llu frames "
                             "(%.1f s); peak RSS %ld KiB, RSS %ld KiB, live objects %zu\n",
                             name, stop::signalName(), games, config.games,
                             static_cast<unsigned long long>(harness.frames()),
                             std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                           began)
                                 .count(),
                             m.peakKiB, m.currentKiB,
                             InvariantChecker::liveObjects(harness.engine()));
                return stop::stoppedExitCode();
            }
        }
        if (!driver.backToMenu(error)) return failed(games);
    }

    // The baseline is taken once every picture has been played (the peak resident size
    // grows the first time a larger picture is decoded: that is no growth of what the game
    // keeps), when the run goes on long enough after that; else at game 200, or in the
    // middle of a short run.
    const int cycle = static_cast<int>(pictures) * config.gamesPerVisit;
    // With 13 pictures and 100 games a visit, a cycle is 1300 games and needs a run of at least
    // 1625, so 2000 games give baseline 1300. A run of 1000 falls back to game 200, and one of 50
    // to game 25.
    const int baselineGame = config.baselineGame > 0                          ? config.baselineGame
                             : cycle > 0 && config.games >= cycle + cycle / 4 ? cycle
                             : config.games >= 400                            ? 200
                                                   : std::max(1, config.games / 2);
    const Sample* base = nullptr;
    // Samples are in ascending order of games, so this finds the earliest one at or past the
    // baseline: for baseline 1300 with a sample every 500 games, that is game 1500.
    for (const Sample& s : samples)
        if (s.games >= baselineGame) {
            base = &s;
            break;
        }
    const Sample& last = samples.back();
    // When no sample reaches the baseline, the last one stands on both sides and every growth
    // comes out as 0.
    if (!base) base = &last;
    const double objectGrowth = growth(double(base->objects), double(last.objects));
    const double peakGrowth = growth(double(base->memory.peakKiB), double(last.memory.peakKiB));
    const double rssGrowth =
        growth(double(base->memory.currentKiB), double(last.memory.currentKiB));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr,
                 "soak: %s: %d games won in %llu frames with %llu taps (%.1f s); from game %d to "
                 "game %d: live objects %zu -> %zu (%+.2f %%), peak RSS %ld -> %ld KiB "
                 "(%+.2f %%), RSS %ld -> %ld KiB (%+.2f %%); the menu held %zu objects at every "
                 "return\n",
                 name, games, static_cast<unsigned long long>(harness.frames()),
                 static_cast<unsigned long long>(driver.taps()), seconds, base->games, last.games,
                 base->objects, last.objects, objectGrowth * 100, base->memory.peakKiB,
                 last.memory.peakKiB, peakGrowth * 100, base->memory.currentKiB,
                 last.memory.currentKiB, rssGrowth * 100, menuObjects);
    // Objects may drift neither up nor down: at a limit of 0.01, a base of 1000 passes with 991 to
    // 1009. Peak memory is tested upwards only, as a peak does not fall, and current RSS is
    // printed but not judged.
    bool flat = objectGrowth < config.maxGrowth && objectGrowth > -config.maxGrowth;
    if (config.checkMemory) flat = flat && peakGrowth < config.maxGrowth;
    if (!flat) {
        std::fprintf(stderr, "soak: %s: FAILED: growth of %.0f %% or more after game %d\n", name,
                     config.maxGrowth * 100, base->games);
        return 1;
    }
    return 0;
}

}  // namespace monkey
