// Cost of the checked-component creation protocol: linking allocations, and creating 100
// checked components against 100 plain ones.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/support/heap_counter.h"
#include "engine/core/engine.h"
#include "src/framework/checked_component.h"

namespace {

// The three empty part classes serve only as distinct component types for the links of Linked to
// find.
class PartA : public engine::Component {
    ENGINE_COMPONENT(PartA, engine::Component)
};
ENGINE_DEFINE_COMPONENT(PartA)
void PartA::describe(engine::ClassBuilder<PartA>&) {}
class PartB : public engine::Component {
    ENGINE_COMPONENT(PartB, engine::Component)
};
ENGINE_DEFINE_COMPONENT(PartB)
void PartB::describe(engine::ClassBuilder<PartB>&) {}
class PartC : public engine::Component {
    ENGINE_COMPONENT(PartC, engine::Component)
};
ENGINE_DEFINE_COMPONENT(PartC)
void PartC::describe(engine::ClassBuilder<PartC>&) {}

// The checked subject: three references marked AutoLink plus one ordinary field. relink() runs the
// base class's initialisation again, so the linking can be repeated on one live object.
class Linked : public CheckedComponent {
    ENGINE_COMPONENT(Linked, CheckedComponent)
public:
    engine::Ref<PartA> a;
    engine::Ref<PartB> b;
    engine::Ref<PartC> c;
    float speed = 1;
    void relink() { InitCheckedComponent(); }
};
ENGINE_DEFINE_COMPONENT(Linked)
void Linked::describe(engine::ClassBuilder<Linked>& c) {
    c.requireComponents<PartA, PartB, PartC>();
    c.field("a", &Linked::a).attr(markers<AutoLink>());
    c.field("b", &Linked::b).attr(markers<AutoLink>());
    c.field("c", &Linked::c).attr(markers<AutoLink>());
    c.field("speed", &Linked::speed);
}

// The counterpart of Linked for the creation benchmark: the same speed field, but no references
// and no checked base class.
class Plain : public engine::Component {
    ENGINE_COMPONENT(Plain, engine::Component)
public:
    float speed = 1;
};
ENGINE_DEFINE_COMPONENT(Plain)
void Plain::describe(engine::ClassBuilder<Plain>& c) {
    c.field("speed", &Plain::speed);
}

void BM_RelinkThreeFields(benchmark::State& state) {
    engine::Engine e;
    engine::Object& o = e.createObject("O");
    o.addComponent<PartA>();
    o.addComponent<PartB>();
    o.addComponent<PartC>();
    Linked& l = o.addComponent<Linked>();
    // Taken once the object is complete, so allocs_per_link covers the relinks alone and not the
    // creation of the engine or components.
    const long before = static_cast<long>(HeapAllocations());
    long n = 0;
    for (auto _ : state) {
        l.relink();
        ++n;
    }
    const long allocs = static_cast<long>(HeapAllocations()) - before;
    state.counters["allocs_per_link"] = static_cast<double>(allocs) / static_cast<double>(n);
}
BENCHMARK(BM_RelinkThreeFields);

// Each pass also times the engine's construction and destruction and 300 parts, the same for both
// types. Only the 100 components of type T differ, so compare the two results by their difference,
// not their ratio.
template <class T>
void BM_Create100(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine e;
        // Objects are completed here first and then handed to the engine root by root; release()
        // has to take the root out of this scene, or the loop below would not end. Declared after
        // the engine it points to, the scene is destroyed before it.
        engine::Scene staging("s", &e, false);
        for (int i = 0; i < 100; ++i) {
            engine::Object& o = staging.createObject("O");
            o.addComponent<PartA>();
            o.addComponent<PartB>();
            o.addComponent<PartC>();
            o.addComponent<T>();
        }
        while (!staging.roots().empty()) e.adopt(staging.release(*staging.roots().front()));
        benchmark::DoNotOptimize(e.liveObjectCount());
    }
}
BENCHMARK(BM_Create100<Plain>)->Name("BM_Create100Plain");
BENCHMARK(BM_Create100<Linked>)->Name("BM_Create100Checked");

}  // namespace

BENCHMARK_MAIN();
