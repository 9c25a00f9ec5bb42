// Stepped routines: waits in scaled, real and frame time, stopping, and ending with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/class_builder.h"

namespace {

// A component with no behaviour of its own. Routines are started through a component and end with
// it, so the tests need some component to own them.
class Host : public engine::Component {
    ENGINE_COMPONENT(Host, engine::Component)
};
ENGINE_DEFINE_COMPONENT(Host)
void Host::describe(engine::ClassBuilder<Host>&) {}

// Records the frame number at each step.
engine::Routine Steps(engine::Engine* e, std::vector<std::uint64_t>* out, int kind, float secs,
                      int count) {
    // Recorded before the first wait, so a started routine logs frame 0 without any step. A
    // routine that runs to its end leaves count + 1 entries.
    out->push_back(e->time().frameCount);
    for (int i = 0; i < count; ++i) {
        if (kind == 0) co_await engine::WaitSeconds{secs};
        if (kind == 1) co_await engine::WaitRealSeconds{secs};
        if (kind == 2) co_await engine::NextFrame{};
        out->push_back(e->time().frameCount);
    }
}

engine::Routine Inner(std::vector<std::string>* out) {
    out->push_back("inner-begin");
    co_await engine::NextFrame{};
    out->push_back("inner-end");
}

engine::Routine Outer(std::vector<std::string>* out) {
    out->push_back("outer-begin");
    // Inner begins inside the same call that reaches this line, and Outer goes on in the same step
    // in which Inner finishes.
    co_await Inner(out);
    out->push_back("outer-end");
}

// Makes the end of a routine visible. The guard lives in the coroutine's frame, and the loop in
// Forever has no exit, so the flag is set when the engine destroys the suspended frame.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};
engine::Routine Forever(bool* destroyed) {
    Guard g{destroyed};
    for (;;) co_await engine::WaitSeconds{1};
}

engine::Routine Throws() {
    // Suspends first, so the exception is thrown inside a later step() and not inside
    // startRoutine().
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

class RoutineTest : public testing::Test {
protected:
    RoutineTest() {
        e.setFixedStep(0.1);
        host = &e.createObject("H").addComponent<Host>();
    }
    engine::Engine e;
    Host* host;
};

TEST_F(RoutineTest, FirstPartRunsAtOnceAndWaitsEndOnTheRightFrame) {
    struct Case {
        int kind;
        float secs;
        std::vector<std::uint64_t> frames;
    };
    // Fixed step 0.1 s: a 0.25 s wait started at frame 0 ends at the first frame whose time
    // reaches 0.25 (frame 3); a started routine's next-frame wait ends on the next frame.
    const Case cases[] = {{0, 0.25f, {0, 3, 6}}, {1, 0.25f, {0, 3, 6}}, {2, 0, {0, 1, 2}}};
    for (const Case& c : cases) {
        // A fresh engine for each case, so that every expected list starts at frame 0.
        engine::Engine local;
        local.setFixedStep(0.1);
        Host& h = local.createObject("H").addComponent<Host>();
        std::vector<std::uint64_t> frames;
        h.startRoutine(Steps(&local, &frames, c.kind, c.secs, 2));
        // Eight steps go past the last expected frame, 6, so a surplus entry would show up. The
        // second 0.25 s wait starts at 0.3 s and is due at 0.55 s, which frame 6 (0.6 s) is the
        // first to reach.
        for (int i = 0; i < 8; ++i) local.step();
        EXPECT_EQ(frames, c.frames) << "kind " << c.kind;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    // Scaled time now stands still while real time goes on by 0.1 s a step, so the 0.15 s real
    // wait ends at frame 2.
    e.time().timeScale = 0;
    std::vector<std::uint64_t> scaled, real, frame;
    host->startRoutine(Steps(&e, &scaled, 0, 0.15f, 1));
    host->startRoutine(Steps(&e, &real, 1, 0.15f, 1));
    host->startRoutine(Steps(&e, &frame, 2, 0, 1));
    for (int i = 0; i < 5; ++i) e.step();
    EXPECT_EQ(scaled, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(real, (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(frame, (std::vector<std::uint64_t>{0, 1}));
    // Five frames have passed without scaled time moving. Frame 6 brings it to 0.1 s and frame 7
    // to 0.2 s, the first value past 0.15 s.
    e.time().timeScale = 1;
    e.step();
    e.step();
    EXPECT_EQ(scaled, (std::vector<std::uint64_t>{0, 7}));
}

TEST_F(RoutineTest, NestedRoutineRunsAsAStep) {
    std::vector<std::string> out;
    host->startRoutine(Outer(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    e.step();
    EXPECT_EQ(out,
              (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
    // Neither the outer routine nor the nested one may stay registered once both have finished.
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(RoutineTest, StopOneStopAllAndOwnerEnds) {
    bool a = false, b = false, c = false;
    engine::RoutineHandle ha = host->startRoutine(Forever(&a));
    host->startRoutine(Forever(&b));
    e.step();
    // Stopping destroys the frame within the call; no step is needed before the flag is checked.
    host->stopRoutine(ha);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    host->stopAllRoutines();
    EXPECT_TRUE(b);

    host->startRoutine(Forever(&c));
    // The flag is checked after a step, so this test does not require destroy() itself to end the
    // routine at once.
    e.destroy(host->object());
    e.step();
    EXPECT_TRUE(c) << "destroying the owner ends its routines";
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsRoutinesAndInactiveObjectsRefuseNewOnes) {
    bool ended = false;
    host->startRoutine(Forever(&ended));
    // Unlike the destroy case, the routine must be gone as soon as this call returns.
    host->object().setActive(false);
    EXPECT_TRUE(ended);
    engine::LogCapture log;
    bool never = false;
    // A refused start gives a handle that tests as false, together with a log line.
    EXPECT_FALSE(host->startRoutine(Forever(&never)));
    EXPECT_TRUE(log.contains("is not active"));
}

TEST_F(RoutineTest, AFailingRoutineIsReportedAndEnds) {
    engine::LogCapture log;
    host->startRoutine(Throws());
    // The exception must not leave step(): it becomes a log line carrying its what() text, and the
    // routine is dropped.
    e.step();
    EXPECT_TRUE(log.contains("failed: boom"));
    EXPECT_EQ(e.routineCount(), 0u);
}

}  // namespace
