// The small animated behaviours through the frame loop: Effect2D's frame sequence, loop
// counter and give-back to the pool, Rotate following total game time, the camera background
// cycle and its preference, the random spawner, switching animation clips, and the click relay.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/quad_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "src/effects/animation_switcher.h"
#include "src/effects/click_listener.h"
#include "src/effects/cycle_camera_bg_color.h"
#include "src/effects/effect_2d.h"
#include "src/effects/random_object_spawner.h"
#include "src/effects/rotate.h"
#include "src/framework/scene_objects_pool.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

// Steps small engines by hand and checks six behaviours through what they change: the texture
// shown, a rotation, the background colour, spawned clones, the playing clip and relayed calls.
// Objects whose fields must be set before they start are built in a separate scene and then
// adopted or instantiated; the others are created in the engine directly and can act as soon as
// the component is added. The object pool and the preferences are shared by the process, so the
// fixtures that use them clear them. The time steps set here are exact binary fractions, which
// lets frame counts be predicted.
constexpr double kDt = 1.0 / 16;

// The textures hold no pixels and are told apart by pointer alone, which is how shown() finds the
// index. Zero gives an empty list.
std::vector<std::shared_ptr<engine::Texture>> Frames(int n) {
    std::vector<std::shared_ptr<engine::Texture>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::make_shared<engine::Texture>(engine::ImageData{}));
    return out;
}

// ---------------------------------------------------------------------------- Effect2D

class Effect2DTest : public testing::Test {
protected:
    Effect2DTest() : templates("templates", &e, false) { e.setFixedStep(kDt); }
    // This body runs before the members are destroyed, so the pool is emptied while the engine is
    // alive, and one more step follows before the engine goes.
    ~Effect2DTest() override {
        SceneObjectsPool::Drain();
        e.step();
    }
    // A template with a quad renderer and an Effect2D of `n` frames.
    engine::Object& makeTemplate(int n, int loops, float pause = 0.25f) {
        engine::Object& t = templates.createObject("Sparkle");
        t.addComponent<engine::QuadRenderer>();
        auto& fx = t.addComponent<Effect2D>();
        // Each call replaces the fixture's list, so shown() recognises only the textures of the
        // template made last.
        frames = Frames(n);
        fx.texFrames = frames;
        fx.loops = loops;
        fx.pauseBtwFrames = pause;
        return t;
    }
    // The index of the frame shown by `o`, or -1.
    int shown(const engine::Object& o) const {
        const auto& tex = o.getComponent<engine::QuadRenderer>()->material().mainTexture;
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == tex) return static_cast<int>(i);
        // Reached when the renderer shows no texture or one that is not in the current list.
        return -1;
    }
    // Frames shown until `o` is freed (deactivated or destroyed), at most `limit` steps.
    std::vector<int> run(engine::Object& o, int limit = 200) {
        // The reference becomes null when the object is destroyed, so the loop can tell that the
        // object has gone without touching freed memory.
        engine::Ref<engine::Object> ref(&o);
        // The first entry is the frame shown before any step, at time zero.
        std::vector<int> seen{shown(o)};
        for (int i = 0; i < limit && ref != nullptr && ref->activeSelf(); ++i) {
            e.step();
            // Checked again because the step itself may free the object. The freeing step adds no
            // entry, so the number of entries equals the number of steps it took: 12 entries mean
            // it went on the 12th step.
            if (ref != nullptr && ref->activeSelf()) seen.push_back(shown(*ref));
        }
        return seen;
    }

    engine::Engine e;
    engine::Scene templates;
    std::vector<std::shared_ptr<engine::Texture>> frames;
};

TEST_F(Effect2DTest, OneLoopOfThreeFramesThenTheObjectIsDestroyed) {
    engine::Object& o = e.instantiate(makeTemplate(3, 1));
    engine::Ref<engine::Object> ref(&o);
    const std::vector<int> seen = run(o);
    // Each frame shows for 0.25 s = 4 steps; the 12th step would show frame 0 again.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}));
    // run() also stops when the object is only deactivated, so another step passes before the
    // reference is expected to be null.
    e.step();
    EXPECT_EQ(ref, nullptr) << "not from a pool: destroyed";
}

TEST_F(Effect2DTest, DefaultsWithFourFramesShowTwelveFramesThenGiveTheInstanceBack) {
    engine::Object& t = makeTemplate(4, 3, 0.2f);
    Effect2D* defaults = t.getComponent<Effect2D>();
    defaults->loops = 3;
    // The instance must come from the pool for the give-back to keep it; the test above uses
    // instantiate() and ends in destruction.
    engine::Object* o = SceneObjectsPool::GetObjectInstance(t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(o, nullptr);
    std::vector<int> seen = run(*o);
    std::vector<int> changes;
    // A pause of 0.2 s is 3.2 steps, so frames last an uneven number of steps. Repeats are
    // therefore folded, leaving the order of frames, and only the total of 2.4 s is checked,
    // within two steps.
    for (size_t i = 0; i < seen.size(); ++i)
        if (i == 0 || seen[i] != seen[i - 1]) changes.push_back(seen[i]);
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
    EXPECT_NEAR(static_cast<double>(seen.size()) * kDt, 12 * 0.2, 2 * kDt);
    EXPECT_FALSE(o->activeSelf()) << "pooled: deactivated, kept";
    EXPECT_EQ(o->getComponent<Effect2D>()->LoopCounter(), 3);

    // Reused, the counter is not reset: one pass and it gives itself back again.
    engine::Object* again =
        SceneObjectsPool::GetObjectInstance(t, {1, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, o);
    seen = run(*again);
    // The picture starts again at frame 0 although the counter still stands at 3, which already
    // meets the limit when this pass ends.
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 3);
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(Effect2DTest, EndlessLoopNeverEndsNorCounts) {
    engine::Object& o = e.instantiate(makeTemplate(2, 1));
    // Set on the running instance, so the flag has to be read as it plays. With one loop of two
    // 0.25 s frames it would otherwise end after 8 steps; 100 steps are more than 12 passes.
    o.getComponent<Effect2D>()->endlessLoop = true;
    for (int i = 0; i < 100; ++i) e.step();
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(o.getComponent<Effect2D>()->LoopCounter(), 0);
}

TEST_F(Effect2DTest, ALongFrameAdvancesOneFrameAndTheShortfallIsMadeUpLater) {
    engine::Object& o = e.instantiate(makeTemplate(4, 5, 0.125f));
    // Pauses are 0.125 s. The long step reaches 2.5 pauses, where frame 2 is due but 1 is shown;
    // the next steps reach 3, 3.5 and 4 pauses and show 2, 3 and 0. Five loops keep the object
    // alive throughout.
    e.setFixedStep(0.3125);  // two and a half pauses
    e.step();
    EXPECT_EQ(shown(o), 1) << "one frame per displayed frame";
    e.setFixedStep(kDt);
    e.step();
    EXPECT_EQ(shown(o), 2) << "behind: the next frame at once";
    e.step();
    EXPECT_EQ(shown(o), 3) << "3.5 pauses in: caught up";
    e.step();
    EXPECT_EQ(shown(o), 0);
}

TEST_F(Effect2DTest, WithoutFramesItIsReportedAndStillGivesItselfBack) {
    engine::LogCapture log;
    engine::Object& o = e.instantiate(makeTemplate(0, 2));
    engine::Ref<engine::Object> ref(&o);
    // The report comes during instantiate(), before any step, and names the clone rather than the
    // template.
    EXPECT_TRUE(log.contains("texFrames array empty in Effect2D on object Sparkle(Clone)"));
    for (int i = 0; i < 20 && ref != nullptr; ++i) e.step();
    EXPECT_EQ(ref, nullptr);
}

// ---------------------------------------------------------------------------- Rotate

TEST(RotateTest, FollowsTotalGameTimeFromTheRotationFoundWhenEnabled) {
    engine::Engine e;
    e.setFixedStep(0.25);
    for (int i = 0; i < 8; ++i) e.step();
    ASSERT_DOUBLE_EQ(e.time().time, 2.0);
    engine::Scene staging("s", &e, false);
    engine::Object& a0 = staging.createObject("A");
    // Set before adoption, so the component finds 10 degrees as its base when it is enabled.
    a0.transform().setLocalEulerAngles({0, 0, 10});
    a0.addComponent<Rotate>().axis = {0, 0, 1};
    engine::Object& a = e.adopt(staging.release(a0));
    // Enabled at game time 2 with speed 50: 100 degrees on, in the same frame.
    EXPECT_NEAR(a.transform().eulerAngles().z, 110, 1e-3);

    e.step();
    engine::Object& b0 = staging.createObject("B");
    b0.addComponent<Rotate>().axis = {0, 0, 1};
    engine::Object& b = e.adopt(staging.release(b0));
    // Game time is now 2.5. B was enabled at 2.25 and still turns by 50 * 2.5 = 125 degrees;
    // counting from its own start would give only 12.5.
    e.step();
    EXPECT_NEAR(a.transform().eulerAngles().z, 10 + 50 * 2.5, 1e-3);
    EXPECT_NEAR(b.transform().eulerAngles().z, 50 * 2.5, 1e-3) << "in step with A";

    // The default axis is world y; a zero axis turns nothing.
    engine::Object& c = e.createObject("C");
    // Created in the engine directly, so the component starts inside this call with its default
    // axis and the angle can be read without a step.
    c.addComponent<Rotate>();
    EXPECT_NEAR(c.transform().eulerAngles().y, std::fmod(50 * 2.5, 360.0), 1e-3);
    engine::Object& d0 = staging.createObject("D");
    d0.addComponent<Rotate>().axis = {0, 0, 0};
    engine::Object& d = e.adopt(staging.release(d0));
    e.step();
    // Exact equality also rules out the NaN values that normalising a zero vector would bring.
    EXPECT_EQ(d.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(Effect2DTest, StoppedGameTimeHoldsTheFrameAndTheSpin) {
    engine::Object& o = e.instantiate(makeTemplate(4, 1));
    engine::Scene staging("s", &e, false);
    engine::Object& s0 = staging.createObject("Spinner");
    s0.addComponent<Rotate>().axis = {0, 0, 1};
    engine::Object& spinner = e.adopt(staging.release(s0));
    // Five steps are 0.3125 s, just past the first pause of 0.25 s, so the frame held is 1 and not
    // the starting one.
    for (int i = 0; i < 5; ++i) e.step();
    const int frame = shown(o);
    const glm::quat turn = spinner.transform().rotation();
    e.time().timeScale = 0;
    // 20 running steps would be 1.25 s, longer than the whole one-second pass, so an effect that
    // ignored the stop would have ended by now.
    for (int i = 0; i < 20; ++i) e.step();
    EXPECT_EQ(shown(o), frame);
    EXPECT_EQ(spinner.transform().rotation(), turn);
}

// ---------------------------------------------------------------------------- CycleCameraBgColor

class CycleCameraBgColorTest : public testing::Test {
protected:
    CycleCameraBgColorTest() {
        // A stored index outlives the engine, so the key is removed before each test and again
        // after it.
        engine::Preferences::shared().deleteKey(CycleCameraBgColor::PREFERENCE_KEY);
        cam = &e.createObject("Main Camera").addComponent<engine::Camera>();
        // Grey differs from both colours of the cycle, so a component that applied nothing would
        // be noticed.
        cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    }
    ~CycleCameraBgColorTest() override {
        engine::Preferences::shared().deleteKey(CycleCameraBgColor::PREFERENCE_KEY);
    }
    // No index is negative, so -99 means that nothing has been stored.
    int stored() const { return engine::Preferences::shared().getInt("camera_bg", -99); }

    engine::Engine e;
    engine::Camera* cam;
};

TEST_F(CycleCameraBgColorTest, StartsWhiteThenCyclesThroughTheColoursAndStoresTheIndex) {
    auto& c = e.createObject("Bg").addComponent<CycleCameraBgColor>();
    EXPECT_EQ(cam->backgroundColor, engine::Color::white());
    EXPECT_EQ(stored(), -99) << "reading writes nothing";
    c.Cycle();
    EXPECT_EQ(cam->backgroundColor, engine::Color::black());
    EXPECT_EQ(stored(), 1);
    // There are two colours, so the second call wraps from index 1 back to 0.
    c.Cycle();
    EXPECT_EQ(cam->backgroundColor, engine::Color::white());
    EXPECT_EQ(stored(), 0);
}

TEST_F(CycleCameraBgColorTest, TheStoredIndexIsAppliedAndOneOutOfRangeFallsBackToZero) {
    engine::Preferences::shared().setInt("camera_bg", 1);
    auto& c1 = e.createObject("Bg1").addComponent<CycleCameraBgColor>();
    EXPECT_EQ(c1.SelectedColorIndex(), 1);
    EXPECT_EQ(cam->backgroundColor, engine::Color::black());

    engine::Preferences::shared().setInt("camera_bg", 5);
    auto& c2 = e.createObject("Bg2").addComponent<CycleCameraBgColor>();
    EXPECT_EQ(c2.SelectedColorIndex(), 0);
    EXPECT_EQ(cam->backgroundColor, engine::Color::white());
    // Cycling goes on from the index in use, 0, and not from the stored 5, so the out-of-range
    // value is replaced by 1.
    c2.Cycle();
    EXPECT_EQ(stored(), 1);
}

// ---------------------------------------------------------------------------- RandomObjectSpawner

TEST(RandomObjectSpawnerTest, DefaultsSpawnEightAroundItselfThenItGoes) {
    engine::random::seed(7);
    engine::Engine e;
    e.setFixedStep(1.0 / 64);
    engine::Scene templates("templates", &e, false);
    engine::Object& spark = templates.createObject("Spark");

    engine::Object& parent = e.createObject("Parent");
    parent.transform().setPosition({1, 2, 3});
    engine::Scene staging("s", &e, false);
    engine::Object& so = staging.createObject("Spawner");
    auto& sp = so.addComponent<RandomObjectSpawner>();
    sp.templateWhatToSpawn = &spark;
    engine::Ref<engine::Object> spawner(&e.adopt(staging.release(so), &parent));
    // Puts the spawner exactly on its parent at (1, 2, 3), whatever adoption did with its
    // placement. It has to happen before the first step, which already spawns.
    spawner->transform().setLocalPosition({0, 0, 0});

    const double t0 = e.time().time;
    e.step();  // its first frame: the first spawn
    int count = 0;
    // The template is named plain "Spark", so the suffix keeps it out of the count.
    e.forEachObject([&](engine::Object& o) { count += o.name() == "Spark(Clone)"; });
    EXPECT_EQ(count, 1);
    while (spawner != nullptr && e.time().time < t0 + 5) e.step();
    const double lifetime = e.time().time - t0;
    // The bounds fit eight waits of 0.1 to 0.25 s each: 8 * 0.1 = 0.8 and 8 * 0.25 = 2.0, with two
    // frames of slack at the top.
    EXPECT_GE(lifetime, 0.8);
    EXPECT_LE(lifetime, 2.0 + 2.0 / 64);

    std::vector<engine::Object*> spawned;
    e.forEachObject([&](engine::Object& o) {
        if (o.name() == "Spark(Clone)") spawned.push_back(&o);
    });
    ASSERT_EQ(spawned.size(), 8u);
    for (engine::Object* o : spawned) {
        const glm::vec3 p = o->transform().position();
        // Positions are compared with the parent's world position, so clones placed by the
        // spawner's local position, near the origin, would fail here.
        EXPECT_LE(std::abs(p.x - 1), 0.5f);
        EXPECT_LE(std::abs(p.y - 2), 0.5f);
        EXPECT_EQ(p.z, 3);
        EXPECT_EQ(o->parent(), nullptr) << "independent of the spawner";
        EXPECT_EQ(o->transform().rotation(), glm::quat(1, 0, 0, 0));
    }
}

TEST(RandomObjectSpawnerTest, NothingToSpawnEndsOnTheFirstFrame) {
    engine::Engine e;
    e.setFixedStep(1.0 / 64);
    engine::LogCapture log;
    engine::Ref<engine::Object> o(&e.createObject("Spawner"));
    // The count is set after the component was added but before the first step, which is early
    // enough; the missing template is reported as soon as the component is added.
    o->addComponent<RandomObjectSpawner>().numToSpawn = 0;
    EXPECT_TRUE(log.contains("templateWhatToSpawn is null in RandomObjectSpawner"));
    e.step();
    EXPECT_EQ(o, nullptr);
}

// ---------------------------------------------------------------------------- animations

class AnimationSwitcherTest : public testing::Test {
protected:
    AnimationSwitcherTest() {
        e.setFixedStep(kDt);
        model = &e.createObject("Model");
        engine::Object& body = e.createObject("Body", model);
        anim = &body.addComponent<engine::Animation>();
        // Nothing plays until the first request, so the first isPlaying() check shows the work of
        // the switcher.
        anim->playAutomatically = false;
        for (const char* name : {"Bounce", "Wobble"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->setName(name);
            // Far longer than the quarter second the test steps through, so no clip ends by
            // itself.
            clip->length = 10;
            anim->clips.push_back(clip);
        }
    }
    engine::Engine e;
    engine::Object* model;
    engine::Animation* anim;
};

TEST_F(AnimationSwitcherTest, FindsTheAnimationBelowAndNeverRestartsThePlayingClip) {
    auto& sw = model->addComponent<AnimationSwitcher>();
    // The repeated name makes the index move from 0 to 1 while the clip stays the same. Four
    // requests visit indices 0, 1, 2 and 0.
    sw.animationNames = {"Bounce", "Bounce", "Wobble"};
    sw.SwitchToNextAnimation();
    EXPECT_TRUE(anim->isPlaying("Bounce"));
    for (int i = 0; i < 4; ++i) e.step();
    // Four steps of 1/16 s. A restart by the next request would put this time back to 0.
    EXPECT_FLOAT_EQ(anim->time(), 0.25f);
    sw.SwitchToNextAnimation();  // "Bounce" again: it plays on
    EXPECT_FLOAT_EQ(anim->time(), 0.25f);
    sw.SwitchToNextAnimation();
    EXPECT_TRUE(anim->isPlaying("Wobble"));
    EXPECT_EQ(anim->time(), 0);
    sw.SwitchToNextAnimation();
    EXPECT_TRUE(anim->isPlaying("Bounce"));
    EXPECT_EQ(sw.CurrentIndex(), 0) << "wraps around";
}

TEST(AnimationSwitcherMissing, EveryRequestSearchesAgainAndReports) {
    engine::Engine e;
    engine::LogCapture log;
    auto& sw = e.createObject("Model").addComponent<AnimationSwitcher>();
    sw.animationNames = {"Bounce"};
    sw.SwitchToNextAnimation();
    sw.SwitchToNextAnimation();
    EXPECT_EQ(log.count("Couldn't find animation component on any of the children!"), 2);
    EXPECT_FALSE(log.contains("modelAnimation is null")) << "optional in the scene";
}

// ---------------------------------------------------------------------------- ClickListener

class Target : public engine::Component {
    ENGINE_COMPONENT(Target, engine::Component)
public:
    // Bound and code listeners write to this one list, so it shows their order as well as their
    // number.
    std::vector<std::string> calls;
    void Poke() { calls.push_back("bound"); }
};
ENGINE_DEFINE_COMPONENT(Target)
void Target::describe(engine::ClassBuilder<Target>& c) {
    // The binding in the test below finds the method by this string, so the two must stay equal.
    c.operation("Poke", &Target::Poke);
}

// A click on the listener's object, a plain image with no Button, reaches the bound and
// the code listeners, in that order, while the listener is enabled.
TEST(ClickListenerTest, RelaysAUIClickOnItsObjectToBoundAndCodeListenersWhileEnabled) {
    uitest::UIScene scene;
    auto& target = scene.engine.createObject("Target").addComponent<Target>();
    engine::Object& picture = scene.box("Picture", {100, 100}, {200, 200});
    picture.addComponent<engine::Image>();
    auto& cl = picture.addComponent<ClickListener>();
    const engine::FieldDesc* f = ClickListener::staticClass().findField("onClick");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isStored()) << "bound where the scene is authored";
    ASSERT_TRUE(f->set(cl, std::vector<engine::CallBinding>{{&target, "Poke"}}));
    // The id is kept because RemoveListener needs it later to take off this listener alone.
    const auto id = cl.OnClick().AddListener([&] { target.calls.push_back("code"); });
    scene.engine.step();
    const auto click = [&] {
        scene.input->injectMouseButton(0, true, {150, 150});
        scene.engine.step();
        scene.input->injectMouseButton(0, false, {150, 150});
        scene.engine.step();
    };
    click();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"bound", "code"}));
    cl.setEnabled(false);
    click();
    // Still the two entries of the first click; a disabled listener relays to neither kind.
    EXPECT_EQ(target.calls.size(), 2u);
    cl.setEnabled(true);
    // Only the code listener is removed, so the last click adds a single "bound" entry.
    EXPECT_TRUE(cl.OnClick().RemoveListener(id));
    click();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"bound", "code", "bound"}));
}

}  // namespace
