// The toolkit's priority queue against std::priority_queue, and the disjoint set's joins.
//
//   HeapPriorityQueue/EnqueueDequeue  100 000 int values with random priorities into a queue
//                                     of capacity 100 000, then dequeued until empty.
//   StdPriorityQueue/EnqueueDequeue   the same (priority, value) pairs through a min-heap
//                                     std::priority_queue: no membership map, no stability.
//   DisjointSet/Joins                 1 000 000 joins of random pairs among 1 000 000 nodes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "src/util/disjoint_set.h"
#include "src/util/heap_priority_queue.h"

namespace {

constexpr int QUEUE_VALUES = 100'000;
constexpr int SET_NODES = 1'000'000;
constexpr int SET_JOINS = 1'000'000;

// The fixed seed gives both queue benchmarks the same priorities, so their times are comparable.
// Element i is the priority of value i.
std::vector<float> RandomPriorities(int count) {
    engine::random::seed(20240601);
    std::vector<float> priorities(static_cast<std::size_t>(count));
    for (float& p : priorities) p = engine::random::rangeFloat(0.0f, 1000.0f);
    return priorities;
}

void HeapPriorityQueueEnqueueDequeue(benchmark::State& state) {
    const std::vector<float> priorities = RandomPriorities(QUEUE_VALUES);
    // Built once, outside the timing. Each pass drains it completely, so the next one starts empty
    // and its 100 000 values fit the capacity exactly.
    HeapPriorityQueue<int> queue(QUEUE_VALUES);
    for (auto _ : state) {
        for (int i = 0; i < QUEUE_VALUES; ++i)
            queue.Enqueue(i, priorities[static_cast<std::size_t>(i)]);
        // Needs 64 bits: 0 + 1 + ... + 99 999 is 4 999 950 000, beyond a 32-bit int.
        std::int64_t sum = 0;
        while (queue.Count() > 0) sum += queue.Dequeue();
        benchmark::DoNotOptimize(sum);
    }
    // One item is an enqueue together with its dequeue.
    state.SetItemsProcessed(state.iterations() * QUEUE_VALUES);
}
BENCHMARK(HeapPriorityQueueEnqueueDequeue)
    ->Name("HeapPriorityQueue/EnqueueDequeue")
    ->Unit(benchmark::kMillisecond);

void StdPriorityQueueEnqueueDequeue(benchmark::State& state) {
    const std::vector<float> priorities = RandomPriorities(QUEUE_VALUES);
    using Entry = std::pair<float, int>;
    for (auto _ : state) {
        // Moved into the queue, so every pass needs a new one. The single reserve is timed, but
        // pushing never has to regrow the vector.
        std::vector<Entry> storage;
        storage.reserve(QUEUE_VALUES);
        // std::greater puts the smallest pair on top. Equal priorities fall back to the value: of
        // (2.5, 7) and (2.5, 3), the 3 comes out first.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue(
            std::greater<Entry>(), std::move(storage));
        for (int i = 0; i < QUEUE_VALUES; ++i)
            queue.emplace(priorities[static_cast<std::size_t>(i)], i);
        std::int64_t sum = 0;
        while (!queue.empty()) {
            sum += queue.top().second;
            queue.pop();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * QUEUE_VALUES);
}
BENCHMARK(StdPriorityQueueEnqueueDequeue)
    ->Name("StdPriorityQueue/EnqueueDequeue")
    ->Unit(benchmark::kMillisecond);

void DisjointSetJoins(benchmark::State& state) {
    engine::random::seed(7);
    // Drawn before the timing starts and reused by every pass. Both numbers index nodes, so they
    // must stay below SET_NODES; a pair may repeat or name the same node twice.
    std::vector<std::pair<int, int>> joins(SET_JOINS);
    for (auto& [a, b] : joins) {
        a = engine::random::rangeInt(0, SET_NODES);
        b = engine::random::rangeInt(0, SET_NODES);
    }
    // Nodes point at one another through parent, so this vector must not be resized or reallocated
    // between the reset and the last join.
    std::vector<DisjointSet::Node> nodes(SET_NODES);
    for (auto _ : state) {
        state.PauseTiming();
        // Makes each node the root of its own set again. Without this, later passes would time
        // joins of sets that are already merged. The pause keeps these million resets out of the
        // result.
        for (DisjointSet::Node& node : nodes) {
            node.parent = &node;
            node.rank = 0;
        }
        state.ResumeTiming();
        for (const auto& [a, b] : joins) {
            nodes[static_cast<std::size_t>(a)].JoinSetsWith(nodes[static_cast<std::size_t>(b)]);
        }
        benchmark::DoNotOptimize(nodes.data());
    }
    state.SetItemsProcessed(state.iterations() * SET_JOINS);
}
BENCHMARK(DisjointSetJoins)->Name("DisjointSet/Joins")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
