// The 6 x 6 rotate-tiles board in the real scene ("GameRotateTiles", headless, 540 x 960,
// SDL's software renderer):
//
//   Board/DecodePicture   reading and decoding the board's 1024 x 1024 picture alone (the
//                         resource store's cache is emptied before every load)
//   Board/Build6x6        loading the scene with a 6 x 6 selection of that picture: the
//                         picture decode, 36 tiles with their pieces, backgrounds and
//                         colliders, the camera and the canvas (decodes/iteration shows
//                         that every load decoded the picture anew)
//   Board/TurnFrame6x6    one whole frame (Engine::step, drawn) while a tile turns
//
// The frame runs count C++ heap allocations (operator new; SDL's own mallocs are not
// counted): a frame during a turn should make none. After the runs the ratio of building
// the board to decoding its picture is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "bench/support/headless_game.h"
#include "bench/support/heap_counter.h"
#include "bench/support/ratio_reporter.h"
#include "engine/assets/resource_store.h"
#include "engine/automation/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_runtime.h"
#include "src/game/game_rotate_tiles.h"
#include "src/game/game_types.h"
#include "src/input/touch_screen.h"
#include "src/menu/puzzle_selection.h"

namespace {

using Games::Tile;
using Games::RotateTiles::GameRotateTiles;

constexpr const char* kPicture = "Portraits/Pictures/0";

// A headless runtime on the build's assets folder, with the 6 x 6 selection of kPicture.
struct Board {
    std::unique_ptr<engine::SdlRuntime> runtime;
    std::string problem;

    bool open() {
        SelectFirstPortraitAt6x6();
        runtime = OpenHeadlessGame(problem);
        if (!runtime) return false;
        auto texture = runtime->resources().load<engine::Texture>(kPicture);
        if (!texture || texture->isPlaceholder())
            return problem = std::string("the assets folder lacks ") + kPicture, false;
        return true;
    }
    engine::Engine& engine() { return runtime->engine(); }
    GameRotateTiles* game() {
        engine::Object* cam = engine().find("Main Camera");
        return cam ? cam->getComponent<GameRotateTiles>() : nullptr;
    }
    // Destroys the loaded scene's objects and drops every cached asset nothing else holds.
    void clear() {
        std::vector<engine::Object*> roots;
        for (const auto& root : engine().scene().roots()) roots.push_back(root.get());
        for (engine::Object* root : roots) engine().destroy(*root);
        engine().step();
        runtime->resources().releaseUnused();
    }
};

void DecodePicture(benchmark::State& state) {
    Board board;
    if (!board.open()) return state.SkipWithError(board.problem.c_str());
    engine::ResourceStore& store = board.runtime->resources();
    store.releaseUnused();
    for (auto _ : state) {
        auto texture = store.load<engine::Texture>(kPicture);
        benchmark::DoNotOptimize(texture.get());
        texture.reset();
        state.PauseTiming();
        store.releaseUnused();
        state.ResumeTiming();
    }
}
BENCHMARK(DecodePicture)->Name("Board/DecodePicture")->Unit(benchmark::kMillisecond);

void Build6x6(benchmark::State& state) {
    Board board;
    if (!board.open()) return state.SkipWithError(board.problem.c_str());
    // Templates and the scene's sounds stay cached after the first load, as in the game.
    board.engine().loadSceneNow("GameRotateTiles");
    std::uint64_t lastPicture = 0;
    int decoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.clear();
        state.ResumeTiming();
        board.engine().loadSceneNow("GameRotateTiles");
        state.PauseTiming();
        // Counts the iterations that decoded the picture anew (a new texture each time).
        if (GameRotateTiles* game = board.game();
            game && game->Picture() && game->Picture()->sprite) {
            const std::uint64_t serial = game->Picture()->sprite->texture()->serial();
            decoded += serial != lastPicture;
            lastPicture = serial;
        }
        state.ResumeTiming();
    }
    GameRotateTiles* game = board.game();
    if (!game || game->Tiles().size() != 36) state.SkipWithError("the board is not 6 x 6");
    state.counters["decodes/iteration"] =
        static_cast<double>(decoded) / static_cast<double>(state.iterations());
}
BENCHMARK(Build6x6)->Name("Board/Build6x6")->Unit(benchmark::kMillisecond);

void TurnFrame6x6(benchmark::State& state) {
    Board board;
    if (!board.open()) return state.SkipWithError(board.problem.c_str());
    if (!board.engine().loadSceneNow("GameRotateTiles")) return state.SkipWithError("no scene");
    board.engine().step();  // first frame: the deal, device textures
    GameRotateTiles* game = board.game();
    if (!game || game->Tiles().size() != 36) return state.SkipWithError("the board is not 6 x 6");
    // Tile 0 turns over and over; tile 1 stays off straight, so the board is never solved.
    Tile& tile = *game->Tiles()[0];
    game->Tiles()[1]->SetCurFacing(Tile::Facing::ANGLE_90);
    const engine::Camera& camera =
        *board.engine().find("Main Camera")->getComponent<engine::Camera>();
    const glm::vec3 at = camera.worldToScreenPoint(tile.transform().position());
    engine::Input& input = board.runtime->input();

    std::size_t counted = 0;
    for (auto _ : state) {
        if (!game->IsRotating()) {
            state.PauseTiming();
            input.injectTouch(1, engine::TouchPhase::Began, {at.x, at.y});
            board.engine().step();
            input.injectTouch(1, engine::TouchPhase::Ended, {at.x, at.y});
            board.engine().step();  // the tap: the turn starts
            state.ResumeTiming();
        }
        const std::size_t before = HeapAllocations();
        board.engine().step();
        counted += HeapAllocations() - before;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(counted) / static_cast<double>(state.iterations());
}
BENCHMARK(TurnFrame6x6)->Name("Board/TurnFrame6x6")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmarks(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (auto ratio = reporter.Ratio("Board/Build6x6", "Board/DecodePicture"))
        std::printf("Building the 6 x 6 board costs %.2f x decoding its picture alone\n", *ratio);
    return 0;
}
