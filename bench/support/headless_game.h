#pragma once
// The real game in a headless runtime, as the scene benchmarks run it.
#include <memory>
#include <string>

#include "engine/sdl/sdl_runtime.h"

// Registers every component type of the engine and the game, seeds the shared random
// generator with 1 (the deal repeats), and starts a 540 x 960 headless runtime stepping
// 1/60 s on the build's assets folder. Null, with `problem` saying why, when it cannot.
std::unique_ptr<engine::SdlRuntime> OpenHeadlessGame(std::string& problem);

// The menu's selection of the first portrait at 6 x 6.
void SelectFirstPortraitAt6x6();
