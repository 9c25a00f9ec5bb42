#pragma once
// RunDigest: a running hash of what a monkey run did and saw — every injected event, and at
// every check the scene, the frame, the shared random generator's next draw and every
// object's name, activity and world position. Two runs of one seed print the same digests
// exactly when they went the same way, so comparing the digests of two runs (one with its
// heap scrambled, see HeapScrambler) shows whether a run depends on anything but its seed:
// memory addresses, thread timing, the wall clock.
//
// HeapScrambler: allocations of random sizes from the operating system's entropy, kept for a
// while and freed out of order, so that every object the game creates next lands at another
// address, in another order, than in an unscrambled run.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {
class Engine;
}

namespace monkey {

struct MonkeyEvent;

class RunDigest {
public:
    void add(const MonkeyEvent& e);
    void addState(engine::Engine& engine);
    std::uint64_t value() const { return hash_; }

private:
    void mix(const void* bytes, std::size_t n);
    template <class T>
    void mixValue(const T& v) {
        mix(&v, sizeof v);
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ULL;  // FNV-1a
};

class HeapScrambler {
public:
    HeapScrambler();
    // A few allocations made, a few freed.
    void stir();

private:
    std::mt19937_64 random_;
    std::vector<std::unique_ptr<char[]>> held_;
};

}  // namespace monkey
