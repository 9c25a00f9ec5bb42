// From a thumbnail tap in the menu to the first drawn frame of the puzzle at 6 x 6, next to
// decoding that thumbnail's 1024 x 1024 picture alone (headless, 540 x 960, SDL's software
// renderer, the build's assets):
//
//   Switch/DecodePicture     reading and decoding the picture (the store's cache emptied
//                            before every load)
//   Switch/TapToRotateTiles  the frame whose input carries the end of the tap on the first
//   Switch/TapToSwapTiles    thumbnail (the click loads the scene at its end) and the frame
//                            after it, the puzzle's first, drawn
//
// Every iteration starts from a menu whose first frame is drawn, as a player sees it; the
// menu drops the assets nothing holds, so each switch decodes the picture anew, as in the
// game. After the runs the ratio of each switch to the decode is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/headless_game.h"
#include "bench/support/ratio_reporter.h"
#include "engine/assets/resource_store.h"
#include "engine/automation/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/texture.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_runtime.h"
#include "engine/ui/rect_transform.h"
#include "src/effects/effects_types.h"
#include "src/game/game_types.h"
#include "src/input/touch_screen.h"
#include "src/menu/menu_types.h"
#include "src/menu/puzzle_selection.h"

namespace {

constexpr const char* kPicture = "Portraits/Pictures/0";  // the first thumbnail's picture
constexpr int kSixBySix = 4;                              // index of 6 x 6 in the sizes

struct Game {
    std::unique_ptr<engine::SdlRuntime> runtime;
    std::string problem;

    bool open() {
        runtime = OpenHeadlessGame(problem);
        return runtime != nullptr;
    }
    engine::Engine& engine() { return runtime->engine(); }

    // The centre of the first active button under `path`, or of `path` itself.
    bool screenPoint(const char* path, bool firstActiveChild, glm::vec2& at) {
        engine::Object* o = engine().find(path);
        if (o && firstActiveChild) {
            engine::Object* found = nullptr;
            for (const auto& child : o->children())
                if (child->activeInHierarchy()) {
                    found = child.get();
                    break;
                }
            o = found;
        }
        auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
        if (!rect) return problem = std::string("the menu shows no ") + path, false;
        at = rect->screenRect().center();
        return true;
    }
    // A whole tap (a frame with the touch down, one with it lifted) up to its click.
    void tap(glm::vec2 at) {
        engine::Input& input = runtime->input();
        input.injectTouch(1, engine::TouchPhase::Began, at);
        engine().step();
        input.injectTouch(1, engine::TouchPhase::Ended, at);
        engine().step();
    }

    // The menu with the puzzle type and 6 x 6 chosen, its first frame drawn; the screen
    // point of the first thumbnail in `at`.
    bool showMenu(int puzzleType, glm::vec2& at) {
        PuzzleSelection::difficulty = kSixBySix;
        if (!engine().loadSceneNow("Menu")) return problem = "the menu does not load", false;
        engine().step();
        // The puzzle type is chosen with its button, as a player does (the choice is kept
        // across scene loads, so this taps only when it changes).
        for (int taps = 0; PuzzleSelection::SelectedPuzzleTypeID() != puzzleType; ++taps) {
            glm::vec2 button{};
            if (taps == 4 || !screenPoint("Canvas/Safe/Cycle/BtnPuzzleType", false, button))
                return problem = "the puzzle type cannot be chosen", false;
            tap(button);
        }
        return screenPoint("Canvas/Safe/ThumbnailsView/Thumbnails", true, at);
    }
};

void DecodePicture(benchmark::State& state) {
    Game game;
    if (!game.open()) return state.SkipWithError(game.problem.c_str());
    engine::ResourceStore& store = game.runtime->resources();
    for (auto _ : state) {
        state.PauseTiming();
        store.releaseUnused();
        state.ResumeTiming();
        auto texture = store.load<engine::Texture>(kPicture);
        benchmark::DoNotOptimize(texture.get());
        if (!texture || texture->isPlaceholder()) return state.SkipWithError("no picture");
    }
}
BENCHMARK(DecodePicture)->Name("Switch/DecodePicture")->Unit(benchmark::kMillisecond);

void TapToPuzzle(benchmark::State& state, int puzzleType, const std::string& scene) {
    Game game;
    if (!game.open()) return state.SkipWithError(game.problem.c_str());
    engine::Input& input = game.runtime->input();
    for (auto _ : state) {
        state.PauseTiming();
        glm::vec2 at{};
        if (!game.showMenu(puzzleType, at)) return state.SkipWithError(game.problem.c_str());
        input.injectTouch(1, engine::TouchPhase::Began, at);
        game.engine().step();
        input.injectTouch(1, engine::TouchPhase::Ended, at);
        state.ResumeTiming();
        game.engine().step();  // the click; the puzzle scene is built at the frame's end
        game.engine().step();  // the puzzle's first frame, drawn
        state.PauseTiming();
        if (game.engine().sceneName() != scene) {
            const std::string why = "the tap led to \"" + game.engine().sceneName() + "\"";
            return state.SkipWithError(why.c_str());
        }
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(TapToPuzzle, rotate, 0, std::string("GameRotateTiles"))
    ->Name("Switch/TapToRotateTiles")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TapToPuzzle, swap, 1, std::string("GameSwapTiles"))
    ->Name("Switch/TapToSwapTiles")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmarks(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"Switch/TapToRotateTiles", "Switch/TapToSwapTiles"})
        if (auto ratio = reporter.Ratio(name, "Switch/DecodePicture"))
            std::printf("%s costs %.2f x decoding the picture alone (target 1.2)\n", name, *ratio);
    return 0;
}
