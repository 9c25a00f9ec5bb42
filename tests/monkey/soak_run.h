#pragma once
// The soak: many games of one puzzle type played to victory by the solver (puzzle_solver.h)
// through the same input injection as a player, at a fixed step. The game goes back to the
// menu and in again with the next picture every `gamesPerVisit` games. Every `sampleEvery`
// games (at the victory, once the slide and the particle effect are over) it records the
// peak and current resident set size and the number of live objects; the run fails when
// either grew by `maxGrowth` or more between the sample at game `baselineGame` and the
// last one, or when the menu comes back with another number of objects than the first time.
//
// SIGTERM or SIGINT (stop_request.h) ends the run after the game it is in, with a line of
// what it played and held so far and the exit code 128 + the signal.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "tests/monkey/puzzle_solver.h"

namespace monkey {

struct SoakConfig {
    Puzzle puzzle = Puzzle::Rotate;
    int games = 2000;
    int sampleEvery = 100;
    int gamesPerVisit = 100;
    glm::ivec2 grid{4, 4};
    // The offscreen surface, pixels. Drawing with the software renderer is nearly all of a
    // frame's cost at a phone's size; the soak measures what the game keeps, not how it
    // draws, so it draws into a small surface (the layout scales with it).
    glm::ivec2 size{135, 240};
    std::string assetsDir;  // empty: the build's assets folder
    std::uint64_t seed = 1;
    // 0: the end of the first round of the menu's pictures (each visit takes the next one)
    // when the run goes on for a quarter of a round after it; else the 200th game, or the
    // middle one for shorter runs.
    int baselineGame = 0;
    double maxGrowth = 0.01;  // 1 %
    bool checkMemory = true;  // off under the address sanitizer, whose quarantine grows
};

// The process exit code: 0 when every game was won and both figures stayed flat.
int runSoak(const SoakConfig& config);

}  // namespace monkey
