#pragma once
// A LoopPlatform on a clock of its own: waits and sleeps move the clock instead of taking
// time, and "platform events" are callbacks due at given times (they inject input). So a
// test runs a FrameLoop through seconds of real time in microseconds and sees exactly
// which frames it stepped and when.
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/frame_loop.h"

namespace test_support {

class FakeLoopPlatform : public engine::LoopPlatform {
public:
    double t = 0;
    bool hidden = false;
    // A wait for an event never goes past this: the end of the stretch a test runs.
    double horizon = 1e9;
    int waits = 0;

    // `deliver` runs in the first pumpEvents at or after `at` (events in time order).
    void at(double at, std::function<void()> deliver) {
        events_.push_back({at, std::move(deliver)});
    }

    double now() const override { return t; }
    int pumpEvents() override {
        int n = 0;
        while (!events_.empty() && events_.front().at <= t) {
            events_.front().deliver();
            events_.pop_front();
            ++n;
        }
        return n;
    }
    bool paused() const override { return hidden; }
    void waitForEvents(double seconds) override {
        ++waits;
        double until = t + seconds;
        if (!events_.empty()) until = std::min(until, events_.front().at);
        t = std::max(t, std::min(until, horizon));
    }
    void sleep(double seconds) override { t += std::max(0.0, seconds); }

private:
    struct Event {
        double at;
        std::function<void()> deliver;
    };
    std::deque<Event> events_;
};

// Runs `loop` until the platform's clock reaches `until` (or a million passes); returns the clock time at the
// start of every frame stepped (the engine stepped with the loop's real and idle times).
inline std::vector<double> RunLoopUntil(engine::FrameLoop& loop, FakeLoopPlatform& platform,
                                        engine::Engine& engine, double until) {
    std::vector<double> frames;
    platform.horizon = until;
    // A loop whose clock stopped (a frame due at once with no pace) would never get there.
    for (int pass = 0; platform.t < until && pass < 1000000; ++pass)
        loop.runOnce([&](double real, double idle) {
            engine.step(real, idle);
            frames.push_back(platform.t);
            return true;
        });
    return frames;
}

}  // namespace test_support
