// One whole drag on the 6 x 6 swap-tiles board in the real scene ("GameSwapTiles", headless,
// 540 x 960, SDL's software renderer), by touches injected at the engine's input layer:
//
//   SwapDrag/WholeDrag6x6   touch down on the piece in the first bucket, 30 moves in a
//                           straight line across the board (one engine step each, drawn),
//                           and the release over the piece in the last bucket, which swaps
//                           the two pieces (the swap sound included). The next drag takes
//                           the same way, so the pair swaps back and forth. One drag
//                           before the timed ones warms the runtime's lists up; what it
//                           allocated shows as allocs/firstDrag.
//
// Every iteration counts C++ heap allocations (operator new; SDL's own mallocs are not
// counted), in all and by phase: the touch-down step, the 30 move steps and the release
// step with its search of pieces and buckets. A whole drag should make none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "bench/support/headless_game.h"
#include "bench/support/heap_counter.h"
#include "bench/support/ratio_reporter.h"
#include "engine/automation/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_runtime.h"
#include "src/game/game_swap_tiles.h"
#include "src/game/game_types.h"
#include "src/input/touch_screen.h"
#include "src/menu/puzzle_selection.h"

namespace {

using Games::SwapTiles::GameSwapTiles;

constexpr int kMoves = 30;

// A headless runtime on the build's assets folder running "GameSwapTiles" with a 6 x 6
// selection, past its opening frames.
struct Board {
    std::unique_ptr<engine::SdlRuntime> runtime;
    GameSwapTiles* game = nullptr;
    const engine::Camera* camera = nullptr;
    std::string problem;

    bool open() {
        SelectFirstPortraitAt6x6();
        runtime = OpenHeadlessGame(problem);
        if (!runtime) return false;
        if (!engine().loadSceneNow("GameSwapTiles")) return problem = "no scene", false;
        engine::Object* cam = engine().find("Main Camera");
        game = cam ? cam->getComponent<GameSwapTiles>() : nullptr;
        camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
        if (!game || !camera) return problem = "the scene lacks its puzzle or camera", false;
        if (game->Sprites().size() != 36 || game->Buckets().size() != 36)
            return problem = "the board is not 6 x 6", false;
        // The first frame deals; touches count once nothing slides any more.
        for (int i = 0; i < 600 && (i == 0 || game->IsAnimationInProgress()); ++i) engine().step();
        if (game->IsAnimationInProgress()) return problem = "the board keeps sliding", false;
        return true;
    }
    engine::Engine& engine() { return runtime->engine(); }
    glm::vec2 screenOf(const engine::SpriteRenderer& s) const {
        const glm::vec3 p = camera->worldToScreenPoint(s.transform().position());
        return {p.x, p.y};
    }
};

// Heap allocations of one drag, by phase.
struct DragAllocations {
    std::size_t down = 0, moves = 0, release = 0;
    std::size_t total() const { return down + moves + release; }
};

// Touch down at `from`, kMoves moves in a straight line to `to` (one step each), release at
// `to`; adds what each phase allocated to `counted`.
void Drag(Board& board, glm::vec2 from, glm::vec2 to, DragAllocations& counted) {
    engine::Input& input = board.runtime->input();
    engine::Engine& engine = board.engine();
    std::size_t mark = HeapAllocations();
    input.injectTouch(1, engine::TouchPhase::Began, from);
    engine.step();
    counted.down += HeapAllocations() - mark;
    mark = HeapAllocations();
    for (int i = 1; i <= kMoves; ++i) {
        input.injectTouch(1, engine::TouchPhase::Moved,
                          from + (to - from) * (float(i) / float(kMoves)));
        engine.step();
    }
    counted.moves += HeapAllocations() - mark;
    mark = HeapAllocations();
    input.injectTouch(1, engine::TouchPhase::Ended, to);
    engine.step();
    counted.release += HeapAllocations() - mark;
}

void WholeDrag6x6(benchmark::State& state) {
    Board board;
    if (!board.open()) return state.SkipWithError(board.problem.c_str());
    GameSwapTiles& game = *board.game;
    const engine::SpriteRenderer& first = *game.Buckets().front();
    const engine::SpriteRenderer& last = *game.Buckets().back();
    // The pieces rest on their buckets' slots: a bucket's screen point is its piece's.
    const glm::vec2 from = board.screenOf(first), to = board.screenOf(last);

    // The runtime's first drag also grows the input's and the gesture recognisers' lists
    // once; it is shown apart and not timed.
    DragAllocations firstDrag;
    const engine::SpriteRenderer* before = game.GetSpriteInBucket(first);
    Drag(board, from, to, firstDrag);
    std::int64_t swaps = game.GetSpriteInBucket(first) != before;

    DragAllocations counted;
    for (auto _ : state) {
        before = game.GetSpriteInBucket(first);
        Drag(board, from, to, counted);
        swaps += game.GetSpriteInBucket(first) != before;
    }
    // A board that came out won would lock and swap no more: every drag must have swapped.
    if (swaps != state.iterations() + 1) state.SkipWithError("a drag did not swap the two pieces");
    const auto perDrag = [&](std::size_t n) {
        return static_cast<double>(n) / static_cast<double>(state.iterations());
    };
    state.counters["allocs/drag"] = perDrag(counted.total());
    state.counters["allocs/down"] = perDrag(counted.down);
    state.counters["allocs/moves"] = perDrag(counted.moves);
    state.counters["allocs/release"] = perDrag(counted.release);
    state.counters["allocs/firstDrag"] = static_cast<double>(firstDrag.total());
}
BENCHMARK(WholeDrag6x6)->Name("SwapDrag/WholeDrag6x6")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmarks(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
