// Lifecycle order: a recorder component writes every hook it receives into a shared list;
// each scenario asserts the exact order after driving the engine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/reflect/class_builder.h"

namespace {

// Each recorder appends here, and scenarios add markers of their own such as "--", so hooks and
// test steps share one timeline. Because it is a global, entries outlive a test until something
// clears them.
std::vector<std::string> g_calls;

// Writes the entry for a hook before running any callback, so whatever the callback causes is
// listed after the hook that caused it.
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder, engine::Component)
public:
    std::string tag = "R";
    // Lets a scenario act in the middle of a frame. It runs on every update while set, so a
    // one-time action needs its own guard.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;

protected:
    void awake() override {
        g_calls.push_back(tag + ".awake");
        if (onAwake) onAwake(*this);
    }
    void onEnable() override { g_calls.push_back(tag + ".enable"); }
    void start() override { g_calls.push_back(tag + ".start"); }
    void update() override {
        g_calls.push_back(tag + ".update");
        if (onUpdate) onUpdate(*this);
    }
    void onDisable() override { g_calls.push_back(tag + ".disable"); }
    void onDestroy() override { g_calls.push_back(tag + ".destroy"); }
};

ENGINE_DEFINE_COMPONENT(Recorder)
void Recorder::describe(engine::ClassBuilder<Recorder>& c) {
    // Makes the tag a described field of the class. Scenarios that instantiate a template expect
    // the copies to record under the template's tag, not under the default "R".
    c.field("tag", &Recorder::tag);
}

// A scene source that builds scenes from functions, for load tests.
class FnSceneSource : public engine::SceneSource {
public:
    std::function<void(engine::Scene&)> build_;
    std::unique_ptr<engine::Scene> build(engine::Engine& e, const std::string& name) override {
        // The one name that fails to build; a null scene is how this source reports failure to the
        // engine.
        if (name == "Missing") return nullptr;
        auto s = std::make_unique<engine::Scene>(name, &e, false);
        if (build_) build_(*s);
        return s;
    }
};

// The tag is set before the component is attached, because attaching can run awake, which already
// writes the tag into the list.
Recorder& addRecorder(engine::Object& o, std::string tag) {
    auto c = std::make_unique<Recorder>();
    c->tag = std::move(tag);
    return static_cast<Recorder&>(o.addComponent(std::move(c)));
}

using Calls = std::vector<std::string>;

struct Scenario {
    const char* name;
    std::function<void(engine::Engine&)> run;
    Calls expected;
    // GoogleTest finds this by argument lookup and prints the scenario's name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }
};

class LifecycleTest : public testing::TestWithParam<Scenario> {
protected:
    // Without this, entries left by the scenario before would stand at the front of the list
    // compared here.
    void SetUp() override { g_calls.clear(); }
};

TEST_P(LifecycleTest, CallOrder) {
    engine::Engine e;
    e.setFixedStep(1.0 / 60);
    GetParam().run(e);
    // Compared while the engine is still alive, so hooks that its destruction may run are not part
    // of the expected lists.
    EXPECT_EQ(g_calls, GetParam().expected);
}

// In the lists, "--" separates what a call does at once from what the following frames do.
const Scenario kScenarios[] = {
    {"InstantiateActive",
     [](engine::Engine& e) {
         // The template lives in a scene of its own, outside the engine's current one. Its
         // recorders write nothing: the expected list holds a single awake for A and for B, those
         // of the copy.
         engine::Scene staging("t", &e, false);
         engine::Object& tpl = staging.createObject("T");
         addRecorder(tpl, "A");
         addRecorder(tpl.adoptChild(std::make_unique<engine::Object>("C")), "B");
         e.instantiate(tpl);
         // Awake and enable must already be listed here, parent before child, while start waits
         // for the first step.
         g_calls.push_back("--");
         e.step();
         e.step();
     },
     {"A.awake", "A.enable", "B.awake", "B.enable", "--", "A.start", "B.start", "A.update",
      "B.update", "A.update", "B.update"}},
    {"InstantiateInactiveThenActivate",
     [](engine::Engine& e) {
         engine::Scene staging("t", &e, false);
         engine::Object& tpl = staging.createObject("T");
         // Switched off before the recorder is added, so neither the template nor the copy made
         // from it awakes.
         tpl.setActive(false);
         addRecorder(tpl, "A");
         engine::Object& copy = e.instantiate(tpl);
         // Steps with the inactive copy in place; the list stays empty up to the marker.
         e.step();
         g_calls.push_back("--");
         copy.setActive(true);
         e.step();
     },
     {"--", "A.awake", "A.enable", "A.start", "A.update"}},
    {"ActivateParentWakesInactiveChildOnlyWhenItIsActive",
     [](engine::Engine& e) {
         engine::Object& parent = e.createObject("P");
         parent.setActive(false);
         engine::Object& child = e.createObject("C", &parent);
         addRecorder(child, "C");
         engine::Object& off = e.createObject("Off", &parent);
         // Off is inactive by its own flag, so activating the parent does not reach it and its
         // recorder never appears.
         off.setActive(false);
         addRecorder(off, "Off");
         g_calls.push_back("--");
         parent.setActive(true);
         // No frame is stepped in this scenario, so the enable and disable hooks come from the
         // setActive calls themselves.
         parent.setActive(false);
     },
     {"--", "C.awake", "C.enable", "C.disable"}},
    {"DisableComponent",
     [](engine::Engine& e) {
         engine::Object& o = e.createObject("O");
         Recorder& r = addRecorder(o, "A");
         e.step();
         r.setEnabled(false);
         e.step();
         // Enabling again gives a second enable but no second start: start runs once in a
         // component's life. The frame stepped while it was disabled adds no update.
         r.setEnabled(true);
         e.step();
     },
     {"A.awake", "A.enable", "A.start", "A.update", "A.disable", "A.enable", "A.update"}},
    {"DisabledComponentStillAwakesButStartsWhenEnabled",
     [](engine::Engine& e) {
         engine::Object& o = e.createObject("O");
         auto c = std::make_unique<Recorder>();
         c->tag = "A";
         // Disabled before it is attached. Awake depends only on the object being active and still
         // runs, while enable and start wait for setEnabled(true).
         c->setEnabled(false);
         Recorder& r = static_cast<Recorder&>(o.addComponent(std::move(c)));
         e.step();
         r.setEnabled(true);
         e.step();
     },
     {"A.awake", "A.enable", "A.start", "A.update"}},
    {"DestroyDuringUpdateCompletesAtEndOfFrame",
     [](engine::Engine& e) {
         engine::Object& a = e.createObject("A");
         engine::Object& b = e.createObject("B");
         // A Ref and not a plain pointer, because the callback runs again in the second frame,
         // when B is gone and only a Ref can tell.
         engine::Ref<engine::Object> target(&b);
         addRecorder(a, "A").onUpdate = [target](Recorder& r) {
             if (target == nullptr) return g_calls.push_back("gone");
             // Only a request: B still gets its update later in this frame, and its disable and
             // destroy follow after all updates.
             r.engine()->destroy(*target);
             g_calls.push_back("asked");
         };
         addRecorder(b, "B");
         e.step();
         e.step();
     },
     {"A.awake", "A.enable", "B.awake", "B.enable", "A.start", "B.start", "A.update", "asked",
      "B.update", "B.disable", "B.destroy", "A.update", "gone"}},
    {"DestroyParentTakesChildren",
     [](engine::Engine& e) {
         engine::Object& p = e.createObject("P");
         addRecorder(p, "P");
         addRecorder(e.createObject("C", &p), "C");
         // Asked before the first frame, yet both objects still start and update in it. At its end
         // all disables come first, then all destroys, parent before child in each round.
         e.destroy(p);
         e.step();
     },
     {"P.awake", "P.enable", "C.awake", "C.enable", "P.start", "C.start", "P.update", "C.update",
      "P.disable", "C.disable", "P.destroy", "C.destroy"}},
    {"LoadSceneKeepsKeptObject",
     [](engine::Engine& e) {
         auto source = std::make_unique<FnSceneSource>();
         source->build_ = [](engine::Scene& s) { addRecorder(s.createObject("New"), "N"); };
         e.setSceneSource(std::move(source));
         engine::Object& kept = e.createObject("Kept");
         addRecorder(kept, "K");
         addRecorder(e.createObject("Old"), "O");
         e.dontDestroyOnLoad(kept);
         e.step();
         g_calls.push_back("--");
         // Takes effect at the end of the next step: K and O update once more, O is torn down, and
         // only then does N awake. N starts in the frame after that, before any update.
         e.loadScene("Next");
         e.step();
         g_calls.push_back("--");
         e.step();
     },
     {"K.awake", "K.enable", "O.awake", "O.enable", "K.start", "O.start", "K.update", "O.update",
      "--", "K.update", "O.update", "O.disable", "O.destroy", "N.awake", "N.enable", "--",
      "N.start", "K.update", "N.update"}},
    {"FailedLoadKeepsTheScene",
     [](engine::Engine& e) {
         e.setSceneSource(std::make_unique<FnSceneSource>());
         addRecorder(e.createObject("Old"), "O");
         // The source returns null for this name, so O is neither disabled nor destroyed.
         e.loadScene("Missing");
         e.step();
     },
     {"O.awake", "O.enable", "O.start", "O.update"}},
    {"ComponentCreatedInUpdateWaitsForNextFrame",
     [](engine::Engine& e) {
         engine::Object& o = e.createObject("O");
         bool once = false;
         addRecorder(o, "A").onUpdate = [&](Recorder& r) {
             // The first call swaps false for true and goes on to add B; later calls see true and
             // return. The flag is captured by reference, so the frames must be stepped inside
             // this function.
             if (std::exchange(once, true)) return;
             addRecorder(r.object(), "B");
         };
         e.step();
         e.step();
     },
     {"A.awake", "A.enable", "A.start", "A.update", "B.awake", "B.enable", "B.start", "A.update",
      "B.update"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& i) { return i.param.name; });

TEST(RefTest, DestroyedObjectAndComponentCompareEqualToNull) {
    engine::Engine e;
    engine::Object& o = e.createObject("O");
    Recorder& r = addRecorder(o, "A");
    engine::Ref<engine::Object> ro(&o);
    engine::Ref<Recorder> rc(&r);
    // A Ref to the derived type converts to one of the base type, and the converted Ref must
    // notice the destruction as well.
    engine::Ref<engine::Component> rbase = rc;
    e.destroy(o);
    EXPECT_NE(ro, nullptr) << "destruction completes only at the end of the frame";
    e.step();
    EXPECT_EQ(ro, nullptr);
    EXPECT_EQ(rc, nullptr);
    EXPECT_EQ(rbase.get(), nullptr);
    EXPECT_FALSE(rc);
}

TEST(RefTest, DestroyedComponentLeavesItsObject) {
    engine::Engine e;
    engine::Object& o = e.createObject("O");
    Recorder& r = addRecorder(o, "A");
    engine::Ref<Recorder> rc(&r);
    e.destroy(r);
    e.step();
    EXPECT_EQ(rc, nullptr);
    EXPECT_TRUE(o.components().empty());
    // Only the component went; its object O is still counted.
    EXPECT_EQ(e.liveObjectCount(), 1u);
}

TEST(TransformTest, SetParentKeepsWorldPlacement) {
    engine::Engine e;
    engine::Object& p = e.createObject("P");
    p.transform().setPosition({1, 2, 0});
    p.transform().setLocalScale({2, 2, 1});
    p.transform().setLocalEulerAngles({0, 0, 90});
    engine::Object& c = e.createObject("C");
    c.transform().setPosition({3, 2, 0});
    // The second argument asks for the world placement to be kept, so the local values are
    // recomputed from the parent's.
    c.setParent(&p, true);
    const glm::vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(c.transform().lossyScale().x, 1, 1e-5);
    // Child at local (1,0) under a parent turned 90 degrees about z and scaled by 2.
    EXPECT_NEAR(c.transform().localPosition().x, 0, 1e-5);
    // The world offset from the parent is (3,2) - (1,2) = (2,0). Turned back by 90 degrees it is
    // (0,-2), and divided by the scale 2 it is (0,-1).
    EXPECT_NEAR(c.transform().localPosition().y, -1, 1e-5);
    EXPECT_EQ(c.siblingIndex(), 0);
    EXPECT_EQ(c.path(), "P/C");
}

TEST(TransformTest, RotateAboutWorldAxisAndEulerRoundTrip) {
    // This object belongs to no engine; its transform works without one.
    engine::Object o("O");
    o.transform().rotateAround({0, 0, 1}, -90);
    // Angles are read back in the range from 0 up, so a turn of -90 comes out as 270.
    EXPECT_NEAR(o.transform().eulerAngles().z, 270, 1e-3);
    const glm::vec3 p = o.transform().transformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
    o.transform().setLocalEulerAngles({10, 20, 30});
    const glm::vec3 eul = o.transform().localEulerAngles();
    EXPECT_NEAR(eul.x, 10, 1e-3);
    EXPECT_NEAR(eul.y, 20, 1e-3);
    EXPECT_NEAR(eul.z, 30, 1e-3);
}

TEST(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    engine::Engine e;
    engine::Object& a = e.createObject("A");
    engine::Object& b = e.createObject("B", &a);
    // Accepting this would close a loop of parents. The call returns false and the old link from B
    // to A stays.
    EXPECT_FALSE(a.setParent(&b));
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace
