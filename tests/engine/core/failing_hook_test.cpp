// A lifecycle hook that throws: the failure is logged once (class, hook, object path and
// message), that component is disabled, and the frame loop and every other component go on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/class_builder.h"

namespace {

// Throws from the one hook named in `failIn`; counts its updates.
class Faulty : public engine::Component {
    ENGINE_COMPONENT(Faulty, engine::Component)
public:
    std::string failIn;
    int updates = 0;

protected:
    void fail(const char* hook) {
        if (failIn == hook) throw std::runtime_error("the " + failIn + " broke");
    }
    void awake() override { fail("awake"); }
    void onEnable() override { fail("onEnable"); }
    void start() override { fail("start"); }
    void update() override {
        ++updates;
        fail("update");
    }
    void onDestroy() override { fail("onDestroy"); }
};
ENGINE_DEFINE_COMPONENT(Faulty)
void Faulty::describe(engine::ClassBuilder<Faulty>& c) {
    c.field("failIn", &Faulty::failIn);
}

class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter, engine::Component)
public:
    int updates = 0;

protected:
    void update() override { ++updates; }
};
ENGINE_DEFINE_COMPONENT(Counter)
void Counter::describe(engine::ClassBuilder<Counter>&) {}

// The failing component sits between two healthy ones on a child object.
struct Board {
    explicit Board(engine::Engine& e, const std::string& failIn) {
        engine::Object& parent = e.createObject("Board");
        engine::Object& child = e.createObject("Tile", &parent);
        child.setActive(false);
        before = &child.addComponent<Counter>();
        faulty = &child.addComponent<Faulty>();
        faulty->failIn = failIn;
        after = &child.addComponent<Counter>();
        child.setActive(true);  // awake and onEnable with failIn already set
    }
    Counter* before;
    Faulty* faulty;
    Counter* after;
};

TEST(FailingHookTest, IsLoggedOnceDisablesThatComponentAndTheGameGoesOn) {
    for (const char* hook : {"awake", "onEnable", "start", "update"}) {
        SCOPED_TRACE(hook);
        engine::Engine e;
        engine::LogCapture log;
        Board board(e, hook);
        for (int i = 0; i < 5; ++i) e.step();
        const std::vector<std::string> errors = log.texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], std::string("Engine: Faulty.") + hook +
                                 "() on object Board/Tile failed: the " + hook +
                                 " broke; that component is disabled");
        EXPECT_FALSE(board.faulty->enabled());
        EXPECT_EQ(board.before->updates, 5);
        EXPECT_EQ(board.after->updates, 5);
        EXPECT_LE(board.faulty->updates, 1);
    }
}

TEST(FailingHookTest, OnDestroyFailingStillDestroysTheObject) {
    engine::Engine e;
    engine::LogCapture log;
    Board board(e, "onDestroy");
    e.step();
    engine::Ref<engine::Object> tile(&board.faulty->object());
    e.destroy(*tile);
    e.step();
    EXPECT_EQ(tile, nullptr);
    EXPECT_EQ(log.count("Engine: Faulty.onDestroy() on object Board/Tile failed: the onDestroy "
                        "broke"),
              1);
    e.step();
}

}  // namespace
