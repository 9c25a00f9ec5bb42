#pragma once
// One monkey run: the real game from "Menu", fed random input (input_monkey.h) through the
// engine's injection interface at a fixed step, checked (invariants.h) after every scene
// load and every `checkEveryFrames` frames. A quit (Escape in the menu, the exit button) is
// caught: the invariants are checked and the game restarts, on another screen size.
//
// The first broken invariant ends the run with a message that names the seed and the event
// index; rerunning with the same seed and `events` = index + 1 replays it up to that point
// (add traceFrom to see the events that led there). A crash or a sanitizer report prints the
// same two numbers before the process dies.
//
// A run is a function of its seed alone: the game runs on the harness's fixed step, which is
// all the time the engine, its routines, the sounds and the simulated ads service see, and
// the monkey's choices depend on nothing but the scene. The progress lines and the last line
// print the run's digest (run_digest.h), which two runs of one seed share.
//
// SIGTERM or SIGINT (stop_request.h) ends the run after the event it is in, with the same
// summary as a survived run and the exit code 128 + the signal.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace monkey {

struct MonkeyConfig {
    std::uint64_t seed = 1;
    std::uint64_t events = 200000;
    int checkEveryFrames = 500;
    std::string assetsDir;  // empty: the build's assets folder
    // Events from this index on are printed as they are injected.
    std::uint64_t traceFrom = std::numeric_limits<std::uint64_t>::max();
    // Scenes the run must have reached by its end (each only if its file exists).
    std::vector<std::string> requiredScenes;
    // Error lines of the log that the run tolerates (substrings); any other fails it.
    std::vector<std::string> toleratedErrors;
    int progressEvery = 50000;  // events between progress lines; 0 = none
    // Allocations of random sizes between events (run_digest.h): the run's digests must come
    // out as without them.
    bool scrambleHeap = false;
};

// Runs to the end or to the first failure; the process exit code (0 = survived).
int runMonkey(const MonkeyConfig& config);

}  // namespace monkey
