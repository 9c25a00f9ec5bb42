// The memory a long session keeps: round trips from the menu into a puzzle and back, as a
// player makes them (a tap on a thumbnail, a few seconds of play, Escape), each with the
// next puzzle type, grid size and picture, so that 100 trips play both puzzles at every size
// of the menu and every picture many times (headless, 540 x 960, SDL's software renderer).
//
//   RoundTrips/MenuToPuzzleAndBack   one round trip; its counters are the peak resident set
//                                    size of the process after the first trip and after the
//                                    last one (MiB), and their difference
//
// The game keeps nothing from one trip to the next: the peak after 100 trips stays within
// 5 MiB of the peak after the first.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/headless_game.h"
#include "bench/support/ratio_reporter.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/sdl/sdl_runtime.h"
#include "engine/ui/rect_transform.h"
#include "src/menu/puzzle_selection.h"

namespace {

constexpr int kTrips = 100;
constexpr int kPlayFrames = 180;  // three seconds in the puzzle before going back
constexpr double kTargetMiB = 5;

double peakMiB() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double afterFirst = 0, afterLast = 0;

struct Session {
    std::unique_ptr<engine::SdlRuntime> runtime;
    std::string problem;

    engine::Engine& engine() { return runtime->engine(); }

    bool centreOf(engine::Object* o, glm::vec2& at) {
        auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
        if (!rect) return false;
        at = rect->screenRect().center();
        return true;
    }
    void tap(glm::vec2 at) {
        runtime->input().injectTouch(1, engine::TouchPhase::Began, at);
        engine().step();
        runtime->input().injectTouch(1, engine::TouchPhase::Ended, at);
        engine().step();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().step();
    }

    // Trip `trip`: puzzle type trip % 2, the next grid size every two trips, the next
    // picture every trip.
    bool roundTrip(int trip) {
        frames(2);  // the menu lays its buttons out
        glm::vec2 at{};
        for (int taps = 0; PuzzleSelection::SelectedPuzzleTypeID() != trip % 2; ++taps) {
            if (taps == 4 || !centreOf(engine().find("Canvas/Safe/Cycle/BtnPuzzleType"), at))
                return problem = "the puzzle type cannot be chosen", false;
            tap(at);
        }
        const int sizes = static_cast<int>(PuzzleSelection::selectedTheme.tableSizes.size());
        if (sizes > 0) PuzzleSelection::difficulty = (trip / 2) % sizes;
        engine::Object* thumbnails = engine().find("Canvas/Safe/ThumbnailsView/Thumbnails");
        if (!thumbnails || thumbnails->childCount() == 0)
            return problem = "the menu shows no thumbnails", false;
        const size_t k = static_cast<size_t>(trip) % thumbnails->childCount();
        if (!centreOf(thumbnails->child(k), at)) return problem = "a thumbnail has no rect", false;
        tap(at);
        frames(2);
        if (engine().sceneName() == "Menu")
            return problem = "the thumbnail tap stayed in the menu", false;
        frames(kPlayFrames);
        runtime->input().injectKey(engine::Key::Escape, true);
        engine().step();
        runtime->input().injectKey(engine::Key::Escape, false);
        frames(2);
        if (engine().sceneName() != "Menu")
            return problem = "Escape led to \"" + engine().sceneName() + "\", not the menu", false;
        return true;
    }
};

void MenuToPuzzleAndBack(benchmark::State& state) {
    Session s;
    s.runtime = OpenHeadlessGame(s.problem);
    if (!s.runtime) return state.SkipWithError(s.problem.c_str());
    if (!s.engine().loadSceneNow("Menu")) return state.SkipWithError("the menu does not load");
    int trip = 0;
    for (auto _ : state) {
        if (!s.roundTrip(trip)) return state.SkipWithError(s.problem.c_str());
        if (++trip == 1) afterFirst = peakMiB();
    }
    afterLast = peakMiB();
    state.counters["peak_MiB_after_1"] = afterFirst;
    state.counters["peak_MiB_after_100"] = afterLast;
    state.counters["growth_MiB"] = afterLast - afterFirst;
}
BENCHMARK(MenuToPuzzleAndBack)
    ->Name("RoundTrips/MenuToPuzzleAndBack")
    ->Iterations(kTrips)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartHeadlessBenchmarks(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "round trips: peak RSS %.1f MiB after 1, %.1f MiB after %d (%+.1f MiB; target within "
        "%.0f MiB)\n",
        afterFirst, afterLast, kTrips, afterLast - afterFirst, kTargetMiB);
    return 0;
}
