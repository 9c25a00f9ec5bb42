// The real scenes under the window's frame loop, on a fake clock: the idle menu steps no
// frame for a second while a routine's wait still ends on time, and a drag in the swap
// puzzle gets a frame for every input event, the piece following the finger in each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/frame_loop.h"
#include "src/game/puzzle_progress.h"
#include "src/menu/menu_types.h"
#include "tests/src/game/swap_tiles_scene.h"
#include "tests/support/fake_loop_platform.h"

namespace game_test {
namespace {

using test_support::FakeLoopPlatform;

// Waits half a second of real time and 0.8 s of game time from its first frame.
class Waiter : public engine::Component {
    ENGINE_COMPONENT(Waiter, engine::Component)
public:
    double started = 0;
    std::vector<double> woke;  // realtimeSinceStartup at each wake
    void start() override {
        started = engine()->time().realtimeSinceStartup;
        startRoutine(Wait(engine(), &woke, false, 0.5f));
        startRoutine(Wait(engine(), &woke, true, 0.8f));
    }
    static engine::Routine Wait(engine::Engine* e, std::vector<double>* woke, bool scaled,
                                float seconds) {
        if (scaled)
            co_await engine::WaitSeconds{seconds};
        else
            co_await engine::WaitRealSeconds{seconds};
        woke->push_back(e->time().realtimeSinceStartup);
    }
};
ENGINE_DEFINE_COMPONENT(Waiter)
void Waiter::describe(engine::ClassBuilder<Waiter>&) {}

class IdleLoopTest : public SwapTilesScene {
protected:
    // The scene in real time under the loop, run until it has settled.
    void UnderTheLoop() {
        engine().setFixedStep(0);
        loop = std::make_unique<engine::FrameLoop>(engine(), platform,
                                                   engine::FrameLoop::Settings{});
        RunFor(10.0);  // the adverts load, the first frames draw
    }
    std::vector<double> RunFor(double seconds) {
        return test_support::RunLoopUntil(*loop, platform, engine(), platform.t + seconds);
    }

    FakeLoopPlatform platform;
    std::unique_ptr<engine::FrameLoop> loop;
};

TEST_F(IdleLoopTest, AnIdleMenuStepsNoFrameWhileARoutineWaitStillEndsOnTime) {
    RegisterMenuTypes(engine::TypeRegistry::shared());
    ASSERT_NO_FATAL_FAILURE(LoadScene("Menu", 1, {540, 960}));
    UnderTheLoop();
    EXPECT_TRUE(RunFor(1.0).empty()) << "an idle menu steps no frame";

    Waiter& waiter = engine().find("Main Camera")->addComponent<Waiter>();
    const double t0 = platform.t;
    const std::vector<double> frames = RunFor(1.0);
    // Its first frame at once, then one frame for each wake and none in between.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[0], t0, 1e-9);
    EXPECT_NEAR(frames[1] - frames[0], 0.5, 1e-6);
    EXPECT_NEAR(frames[2] - frames[0], 0.8, 1e-6);
    ASSERT_EQ(waiter.woke.size(), 2u);
    EXPECT_NEAR(waiter.woke[0] - waiter.started, 0.5, 1e-6);
    EXPECT_NEAR(waiter.woke[1] - waiter.started, 0.8, 1e-6);
}

TEST_F(IdleLoopTest, ADragGetsAFrameForEveryInputEventAndThePieceFollowsInEach) {
    ASSERT_NO_FATAL_FAILURE(Start(21));
    UnderTheLoop();
    SpriteRenderer* a = Piece(0);
    const glm::vec2 from = ScreenOf(a), to = ScreenOf(Piece(7));
    // Down, ten moves at about 30 events a second, up.
    std::vector<double> sent;
    std::vector<glm::vec2> fingers;
    for (int i = 0; i <= 11; ++i) {
        const double at = platform.t + 0.5 + 0.033 * i;
        const glm::vec2 p = from + (to - from) * (std::min(i, 10) / 10.0f);
        const auto phase = i == 0    ? engine::TouchPhase::Began
                           : i == 11 ? engine::TouchPhase::Ended
                                     : engine::TouchPhase::Moved;
        platform.at(at, [this, phase, p] { input().injectTouch(1, phase, p); });
        sent.push_back(at);
        fingers.push_back(p);
    }
    std::vector<double> frames;
    std::vector<glm::vec2> piece;  // the piece on screen after each frame
    platform.horizon = platform.t + 2.0;
    while (platform.t < platform.horizon)
        loop->runOnce([&](double real, double idle) {
            engine().step(real, idle);
            frames.push_back(platform.t);
            piece.push_back(ScreenOf(a));
            return true;
        });
    // Each event has a frame of its own within one frame's time (1/60 s), in which the
    // lifted piece is under the finger.
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        const auto f = std::lower_bound(frames.begin(), frames.end(), sent[i]);
        ASSERT_NE(f, frames.end()) << "no frame after the event";
        EXPECT_LE(*f, sent[i] + 1.0 / 60.0 + 1e-9);
        if (i + 1 < sent.size()) {
            EXPECT_LT(*f, sent[i + 1]);
        }
        if (i >= 2 && i <= 10) {
            const glm::vec2 shown = piece[static_cast<size_t>(f - frames.begin())];
            EXPECT_NEAR(shown.x, fingers[i].x, 2.0f);
            EXPECT_NEAR(shown.y, fingers[i].y, 2.0f);
        }
    }
    // Then nothing moves: left are the frame in which the play clock's second turns over
    // and the one that finds it drawn.
    EXPECT_LE(frames.end() - std::upper_bound(frames.begin(), frames.end(), sent.back() + 0.2),
              2);
}

// The play clock counts the time the loop slept, and wakes it once a second to show it.
TEST_F(IdleLoopTest, ThePlayClockCountsSleptTimeAndWakesTheLoopOncePerSecond) {
    ASSERT_NO_FATAL_FAILURE(Start(21));
    Games::PuzzleProgress* progress = nullptr;
    engine().forEachObject([&](engine::Object& o) {
        if (auto* p = o.getComponent<Games::PuzzleProgress>()) progress = p;
    });
    ASSERT_NE(progress, nullptr);
    UnderTheLoop();
    const double before = progress->Seconds();
    const std::vector<double> frames = RunFor(5.0);
    EXPECT_NEAR(progress->Seconds() - before, 5.0, 1.0);
    EXPECT_LE(frames.size(), 10u) << "the turn of each second and the frame that finds it drawn";
    EXPECT_GE(frames.size(), 4u);
}

}  // namespace
}  // namespace game_test
