// Reuse order, give-back rules, preallocation, delayed give-back and draining of the pool.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/class_builder.h"
#include "src/framework/scene_objects_pool.h"

namespace {

// Runs SceneObjectsPool through its static calls and compares pointers to see when an object comes
// back. The fixture keeps a template in a scene of its own and an engine that steps 0.1 s at a
// time; tests take instances with GetObjectInstance and return them with FreeInstance. Counter
// sits on the template and records the creation calls its copies receive, while Runner only hosts
// the delayed give-back routine. The pools outlive a fixture, so teardown drains them, and
// destruction is checked through a Ref after e.step().
class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter, engine::Component)
public:
    int awakes = 0, starts = 0;

protected:
    void awake() override { ++awakes; }
    void start() override { ++starts; }
};
ENGINE_DEFINE_COMPONENT(Counter)
void Counter::describe(engine::ClassBuilder<Counter>&) {}

class Runner : public engine::Component {
    ENGINE_COMPONENT(Runner, engine::Component)
};
ENGINE_DEFINE_COMPONENT(Runner)
void Runner::describe(engine::ClassBuilder<Runner>&) {}

class PoolTest : public testing::Test {
protected:
    // Initialisation follows declaration order: the engine, then the scene that takes its address,
    // then the template made in that scene. Reordering the members would break this.
    PoolTest() : templates("templates", &e, false), tpl(templates.createObject("Spark")) {
        e.setFixedStep(0.1);
        tpl.transform().setLocalScale({2, 2, 2});
        tpl.addComponent<Counter>();
    }
    ~PoolTest() override {
        // Instances left in the static pools would otherwise reach the next test, which has
        // another engine. The step completes the destruction while e still exists.
        SceneObjectsPool::Drain();
        e.step();
    }
    engine::Engine e;
    engine::Scene templates;
    engine::Object& tpl;
};

TEST_F(PoolTest, GivenBackInstanceIsReusedPlacedAnewWithTheTemplateScale) {
    engine::Object* a = SceneObjectsPool::GetObjectInstance(tpl, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    // Spoils the scale on purpose: reuse has to bring (5, 5, 5) back to the template's (2, 2, 2).
    a->transform().setLocalScale({5, 5, 5});
    SceneObjectsPool::FreeInstance(*a);
    EXPECT_FALSE(a->activeSelf());
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    engine::Object* b = SceneObjectsPool::GetObjectInstance(tpl, {3, 4, 0}, turned);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->transform().position(), glm::vec3(3, 4, 0));
    EXPECT_NEAR(b->transform().eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(b->transform().localScale(), glm::vec3(2, 2, 2));
    Counter* c = b->getComponent<Counter>();
    // One awake comes from the first taking and one from the reuse. start stands at one although
    // this test never steps the engine.
    EXPECT_EQ(c->awakes, 2) << "the creation call is delivered again by name";
    EXPECT_EQ(c->starts, 1);
}

TEST_F(PoolTest, ObjectsFromNoPoolAreDestroyedAndDoubleGiveBackIsReported) {
    engine::Object& stranger = e.createObject("Stranger");
    engine::Ref<engine::Object> ref(&stranger);
    SceneObjectsPool::FreeInstance(stranger);
    e.step();
    EXPECT_EQ(ref, nullptr);

    engine::Object* a = SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0));
    SceneObjectsPool::FreeInstance(*a);
    // The give-back itself is accepted, leaving two entries for one object. The first taking
    // activates it without complaint; the second meets the same object already active, logs the
    // error and still returns it.
    SceneObjectsPool::FreeInstance(*a);
    engine::LogCapture log;
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0)), a);
    EXPECT_FALSE(log.contains("already active"));
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0)), a);
    EXPECT_EQ(log.count("Object on 'available' stack in SceneObjectsPool is already active! "
                        "Something must have corrupted it!"),
              1);
}

TEST_F(PoolTest, PreallocatedInstancesAreReusedLastCreatedFirst) {
    engine::Object& parent = e.createObject("Parent");
    SceneObjectsPool::PreallocateObjectInstances(tpl, 3, &parent);
    ASSERT_EQ(parent.childCount(), 3u);
    std::vector<engine::Object*> made;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(parent.child(i)->activeSelf());
        made.push_back(parent.child(i));
    }
    // Children were collected in creation order, so a last-in, first-out stack returns indices 2,
    // 1, 0.
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0)), made[2]);
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0)), made[1]);
    EXPECT_EQ(SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0)), made[0]);
    EXPECT_EQ(made[0]->parent(), &parent) << "a preallocated instance keeps its parent";
    // With the three spares out, a new object has to be created; it counts as taken too, 3 + 1 =
    // 4.
    engine::Object* fourth = SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(std::find(made.begin(), made.end(), fourth), made.end());
    EXPECT_EQ(SceneObjectsPool::TakenCount(tpl), 4u);
}

TEST_F(PoolTest, DelayedGiveBackWaitsScaledTime) {
    Runner& runner = e.createObject("Runner").addComponent<Runner>();
    engine::Object* a = SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0));
    runner.startRoutine(SceneObjectsPool::FreeInstanceAfterDelay(a, 0.5f));
    e.time().timeScale = 0;
    // Ten steps are 1 s of unscaled time, twice the delay, so a wait on real time would already
    // have ended.
    for (int i = 0; i < 10; ++i) e.step();
    EXPECT_TRUE(a->activeSelf()) << "stopped game time holds the give-back";
    e.time().timeScale = 1;
    // Four steps make 0.4 s, short of the 0.5 s delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i) e.step();
    EXPECT_TRUE(a->activeSelf());
    e.step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(SceneObjectsPool::AvailableCount(tpl), 1u);
}

TEST_F(PoolTest, DrainDestroysEverythingAndForgetsThePools) {
    engine::Object* inUse = SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0));
    engine::Object* spare = SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0));
    // Leaves one instance in use and one available, so the drain has to destroy both kinds.
    SceneObjectsPool::FreeInstance(*spare);
    engine::Ref<engine::Object> r1(inUse), r2(spare);
    SceneObjectsPool::Drain();
    e.step();
    EXPECT_EQ(r1, nullptr);
    EXPECT_EQ(r2, nullptr);
    EXPECT_EQ(SceneObjectsPool::AvailableCount(tpl), 0u);
}

TEST_F(PoolTest, InstancesDestroyedBySomeoneElseAreNeverHandedOut) {
    engine::Object* a = SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0));
    SceneObjectsPool::FreeInstance(*a);
    e.destroy(*a);  // as a scene change would
    e.step();
    // The pool still had an entry for the destroyed object. The result is not compared with a,
    // since a new object may occupy the freed address.
    engine::Object* b = SceneObjectsPool::GetObjectInstance(tpl, {}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isAlive());
    EXPECT_TRUE(b->activeSelf());
}

}  // namespace
