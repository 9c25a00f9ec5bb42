/*
 * Sets up the process-wide state a benchmark scene reads, the type registry, random seed and menu
 * selection, and starts the runtime on the assets folder.
 */
#include "bench/support/headless_game.h"

#include "app/game_types.h"
#include "engine/automation/options.h"
#include "engine/core/random.h"
#include "engine/reflect/type_registry.h"
#include "engine/sdl/sdl_app.h"
#include "src/menu/puzzle_selection.h"
#include "tests/support/headless_runtime.h"

std::unique_ptr<engine::SdlRuntime> OpenHeadlessGame(std::string& problem) {
    engine::registerEngineTypes(engine::TypeRegistry::shared());
    registerGameTypes();
    engine::random::seed(1);
    // Default options: nothing from the benchmark's command line is passed to this search.
    const std::string assets = engine::findAssetsFolder(engine::Options{});
    if (assets.empty()) {
        problem = "no assets folder";
        return nullptr;
    }
    return test_support::StartHeadless({540, 960}, problem, assets);
}

void SelectFirstPortraitAt6x6() {
    PuzzleSelection::selectedTheme = {"Portraits", {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}};
    PuzzleSelection::selectedPictureName = "0";
    // A zero-based index into the sizes above: 4 picks the fifth, {6, 6}.
    PuzzleSelection::difficulty = 4;
}
