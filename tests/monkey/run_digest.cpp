/*
 * Folds events and engine state byte by byte into one order-dependent 64-bit hash, and separately
 * disturbs the heap with random blocks. Both add overloads end in mix, so digests are comparable
 * only between runs that make the same calls in the same order.
 */
#include "tests/monkey/run_digest.h"

#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "tests/monkey/input_monkey.h"

namespace monkey {

void RunDigest::mix(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) {
        hash_ ^= p[i];
        hash_ *= 0x100000001b3ULL;
    }
}

void RunDigest::add(const MonkeyEvent& e) {
    // The fields go in one by one, because hashing the struct whole would take in any padding
    // bytes, whose values are not fixed.
    mixValue(static_cast<int>(e.kind));
    mixValue(e.id);
    mixValue(e.pos.x);
    mixValue(e.pos.y);
    mixValue(e.steps);
    mixValue(e.framesAfter);
}

void RunDigest::addState(engine::Engine& engine) {
    const std::string& scene = engine.sceneName();
    mix(scene.data(), scene.size());
    mixValue(engine.time().frameCount);
    // The draw a copy of the shared generator would make next: the generator itself is left
    // as it is.
    std::mt19937 next = engine::random::generator();
    mixValue(next());
    engine.forEachObject([&](engine::Object& o) {
        mix(o.name().data(), o.name().size());
        mixValue(o.activeSelf());
        const glm::vec3 p = o.transform().position();
        mixValue(p.x);
        mixValue(p.y);
        mixValue(p.z);
    });
}

HeapScrambler::HeapScrambler() : random_(std::random_device{}()) {}

void HeapScrambler::stir() {
    std::uniform_int_distribution<std::size_t> size(1, 4096), count(0, 3);
    for (std::size_t n = count(random_); n > 0; --n) {
        held_.push_back(std::make_unique<char[]>(size(random_)));
        held_.back()[0] = 1;
    }
    for (std::size_t n = count(random_); n > 0 && !held_.empty(); --n) {
        const std::size_t i =
            std::uniform_int_distribution<std::size_t>(0, held_.size() - 1)(random_);
        // With five blocks held and i = 1, this frees block 1 and moves the fifth into its slot.
        // When i is the last slot, the self-move keeps the block and pop_back frees it.
        held_[i] = std::move(held_.back());
        held_.pop_back();
    }
}

}  // namespace monkey
