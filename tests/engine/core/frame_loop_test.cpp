// The window's frame loop on a fake clock: it sleeps while no frame is due, wakes on time
// for waits in real and scaled time, keeps the pace while something moves, steps one frame
// per input event, draws nothing while hidden, and steps every pass when it must repeat.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/frame_loop.h"
#include "engine/reflect/class_builder.h"
#include "tests/support/fake_loop_platform.h"

namespace {

using test_support::FakeLoopPlatform;
using test_support::RunLoopUntil;

struct WaitAsked {
    bool scaled;
    float seconds;
};
engine::Routine WaitOnce(engine::Engine* e, std::vector<double>* woke, WaitAsked wait);

class Sleeper : public engine::Component {
    ENGINE_COMPONENT(Sleeper, engine::Component)
public:
    bool moving = false;           // asks for every frame, as an animation does
    std::vector<WaitAsked> asked;  // routines to start in the next update
    std::vector<double> started;   // real time since start at each routine's start
    std::vector<double> woke;      // and at each wake
    void update() override {
        if (!engine()) return;
        if (moving) engine()->requestFrame();
        for (const WaitAsked& w : asked) {
            started.push_back(engine()->time().realtimeSinceStartup);
            startRoutine(WaitOnce(engine(), &woke, w));
        }
        asked.clear();
    }
};
ENGINE_DEFINE_COMPONENT(Sleeper)
void Sleeper::describe(engine::ClassBuilder<Sleeper>&) {}

engine::Routine WaitOnce(engine::Engine* e, std::vector<double>* woke, WaitAsked wait) {
    if (wait.scaled)
        co_await engine::WaitSeconds{wait.seconds};
    else
        co_await engine::WaitRealSeconds{wait.seconds};
    woke->push_back(e->time().realtimeSinceStartup);
}

class FrameLoopTest : public testing::Test {
protected:
    FrameLoopTest() {
        sleeper = &engine.createObject("Sleeper").addComponent<Sleeper>();
        // The first frames start the component; after them nothing is due.
        RunLoopUntil(loop, platform, engine, 0.1);
    }
    std::vector<double> RunFor(double seconds) {
        return RunLoopUntil(loop, platform, engine, platform.t + seconds);
    }
    // What changes the sleeper comes with an event (input), as in a window.
    void Now(std::function<void()> change) { platform.at(platform.t, std::move(change)); }

    engine::Engine engine;
    FakeLoopPlatform platform;
    engine::FrameLoop loop{engine, platform, engine::FrameLoop::Settings{}};
    Sleeper* sleeper = nullptr;
};

TEST_F(FrameLoopTest, NothingDueStepsNoFrameAndSleepsInOneWait) {
    EXPECT_EQ(engine.secondsUntilNextFrame(), engine::kNeverDue);
    const int waits = platform.waits;
    EXPECT_TRUE(RunFor(10).empty());
    EXPECT_EQ(platform.waits - waits, 1);
}

// A wait in real time, and in scaled time at time scales 1 and 0.5, resumes in the one
// frame the loop steps for it, on time; a scaled wait at time scale 0 never ends.
TEST_F(FrameLoopTest, WaitsInRealAndScaledTimeWakeTheLoopOnTime) {
    struct Case {
        bool scaled;
        float seconds;
        float timeScale;
        double realWait;  // when it must wake, real seconds after it started
    };
    for (const Case& c : {Case{false, 0.5f, 1, 0.5}, Case{true, 0.5f, 1, 0.5},
                          Case{true, 0.5f, 0.5f, 1.0}, Case{false, 2.5f, 0, 2.5}}) {
        SCOPED_TRACE(testing::Message() << "scaled " << c.scaled << " scale " << c.timeScale);
        engine.time().timeScale = c.timeScale;
        sleeper->started.clear();
        sleeper->woke.clear();
        Now([&] { sleeper->asked.push_back({c.scaled, c.seconds}); });
        const std::vector<double> frames = RunFor(c.realWait + 1.0);
        // The frame of the event that started it, then the frame of its wake.
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_NEAR(frames[1] - frames[0], c.realWait, 0.002);
        ASSERT_EQ(sleeper->woke.size(), 1u);
        EXPECT_GE(sleeper->woke[0] - sleeper->started[0], c.realWait - 1e-6);
    }
    engine.time().timeScale = 0;
    sleeper->woke.clear();
    Now([&] { sleeper->asked.push_back({true, 0.5f}); });
    EXPECT_EQ(RunFor(5).size(), 1u);  // the frame that started it
    EXPECT_TRUE(sleeper->woke.empty());
    engine.time().timeScale = 1;
}

// The time slept counts in full in game time but not in the frame's deltaTime.
TEST_F(FrameLoopTest, TheFrameAfterASleepHasAnOrdinaryDeltaTime) {
    const double before = engine.time().time, realBefore = engine.time().realtimeSinceStartup;
    platform.at(platform.t + 3.0, [] {});
    const std::vector<double> frames = RunFor(3.5);
    ASSERT_EQ(frames.size(), 1u);
    const double gap = engine.time().realtimeSinceStartup - realBefore;
    EXPECT_GT(gap, 3.0);
    EXPECT_NEAR(engine.time().deltaTime, 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(engine.time().idleTime, gap - 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(engine.time().time - before, gap, 1e-6);
}

TEST_F(FrameLoopTest, SomethingMovingGetsFramesAtThePace) {
    Now([&] { sleeper->moving = true; });
    const std::vector<double> frames = RunFor(1.0);
    EXPECT_NEAR(static_cast<double>(frames.size()), 60.0, 1.0);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i] - frames[i - 1], 1.0 / 60.0, 1e-9);
    sleeper->moving = false;
    EXPECT_EQ(RunFor(1.0).size(), 1u);  // the frame that finds it still
}

TEST_F(FrameLoopTest, EveryInputEventGetsItsFrame) {
    std::vector<double> sent;
    for (int i = 0; i < 10; ++i) {
        const double at = platform.t + 0.3 + 0.03 * i;  // a drag at about 33 events a second
        sent.push_back(at);
        platform.at(at, [] {});
    }
    const std::vector<double> frames = RunFor(1.0);
    ASSERT_EQ(frames.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_NEAR(frames[i], sent[i], 1e-9);
}

TEST_F(FrameLoopTest, AHiddenWindowStepsNothingAndItsTimeIsNotCounted) {
    Now([&] {
        sleeper->moving = true;
        platform.hidden = true;
    });
    const double time = engine.time().realtimeSinceStartup;
    EXPECT_TRUE(RunFor(2.0).empty());
    Now([&] { platform.hidden = false; });  // the window shown again
    EXPECT_FALSE(RunFor(0.05).empty());
    EXPECT_LT(engine.time().realtimeSinceStartup - time, 0.1);
}

TEST(FrameLoopRepeatable, WithoutIdleWaitsEveryPassStepsAFrame) {
    engine::Engine engine;
    FakeLoopPlatform platform;
    engine::FrameLoop loop(engine, platform, engine::FrameLoop::Settings{false, 1.0 / 60, false});
    EXPECT_NEAR(static_cast<double>(RunLoopUntil(loop, platform, engine, 1.0).size()), 60.0, 1.0);
    EXPECT_EQ(platform.waits, 0);
}

}  // namespace
