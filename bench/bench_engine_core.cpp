// Frame cost of an idle scene and of waiting routines, with heap allocations counted:
// a steady frame must not allocate.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/support/heap_counter.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/reflect/class_builder.h"

namespace {

// The update does no work, so the measured frame is the engine's own cost of reaching 300
// components.
class Idle : public engine::Component {
    ENGINE_COMPONENT(Idle, engine::Component)
protected:
    void update() override { benchmark::DoNotOptimize(this); }
};
ENGINE_DEFINE_COMPONENT(Idle)
void Idle::describe(engine::ClassBuilder<Idle>&) {}

// Never finishes: when one wait ends the loop begins the next, so the routine stays registered for
// the whole run.
engine::Routine Waiting(float seconds) {
    for (;;) co_await engine::WaitSeconds{seconds};
}

void build(engine::Engine& e, int objects, int routines) {
    for (int i = 0; i < objects; ++i) {
        engine::Object& o = e.createObject("Object");
        Idle& c = o.addComponent<Idle>();
        // With steps of 1/60 s, 1000 s is 60 000 frames, so nearly every measured frame finds the
        // routine still waiting.
        if (i < routines) c.startRoutine(Waiting(1000.0f));
    }
    e.setFixedStep(1.0 / 60);
    for (int i = 0; i < 3; ++i) e.step();  // past every first-frame call
}

void BM_IdleFrame300(benchmark::State& state) {
    engine::Engine e;
    build(e, 300, static_cast<int>(state.range(0)));
    // Read after build, so the allocations of creating objects and starting routines are left out.
    const long before = static_cast<long>(HeapAllocations());
    long frames = 0;
    for (auto _ : state) {
        e.step();
        ++frames;
    }
    const long allocs = static_cast<long>(HeapAllocations()) - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    std::printf("idle frame, 300 objects, %lld waiting routines: %ld allocations in %ld frames\n",
                static_cast<long long>(state.range(0)), allocs, frames);
}
// Run without routines and with one on each object; the difference is the price of 300 waits.
BENCHMARK(BM_IdleFrame300)->Arg(0)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
