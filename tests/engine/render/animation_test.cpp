// Animation clips: reading clip files (and their errors), values at given times, once and
// loop, play / isPlaying / stop, colour and child tracks.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/animation.h"
#include "engine/render/animation_clip_json.h"
#include "engine/render/quad_renderer.h"

namespace {

// Clip text is turned into animation clips, and the clips are then played on a small object tree
// to check the values they write. The reader tests need no engine: they look at the parsed tracks
// or at the error text. The playback tests share a fixture with a parent, a child and one clip
// that moves the parent and colours the child. Each engine step advances playback by a quarter of
// a second, so expected values follow directly from the number of steps since play().
std::shared_ptr<engine::AnimationClip> parse(std::string_view text, std::string& error) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    return engine::parseAnimationClip(std::span<const std::uint8_t>(p, text.size()), error);
}

// EXPECT reports a failed parse with the reader's message but does not end the test, so the
// returned pointer is null in that case.
std::shared_ptr<engine::AnimationClip> parseOk(std::string_view text) {
    std::string error;
    auto clip = parse(text, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// The position keys are written latest first, so the reader has to sort them. The first colour has
// three numbers and the second has four, which covers the default alpha. No length is given, so it
// must come from the last key, at 1 second.
constexpr std::string_view kSlide = R"({
  "name": "Slide", "wrap": "once",
  "tracks": [
    { "property": "localPosition",
      "keys": [ { "time": 1, "value": [2, 4, 0] }, { "time": 0, "value": [0, 0, 0] } ] },
    { "path": "Child", "property": "color",
      "keys": [ { "time": 0, "value": [1, 0, 0] }, { "time": 1, "value": [0, 0, 1, 0.5] } ] } ] })";

TEST(AnimationClipJsonTest, ReadsTracksSortsKeysAndTakesTheLengthFromTheLastKey) {
    auto clip = parseOk(kSlide);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->clipName(), "Slide");
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    EXPECT_EQ(clip->wrap, engine::AnimationWrap::Once);
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_FLOAT_EQ(clip->tracks[0].keys[0].time, 0.0f);
    EXPECT_EQ(clip->tracks[1].path, "Child");
    EXPECT_FLOAT_EQ(clip->tracks[1].keys[0].value.w, 1.0f) << "colour alpha defaults to 1";
    // A quarter of the way from y = 0 to y = 4 gives 1.
    EXPECT_FLOAT_EQ(clip->tracks[0].sample(0.25f).y, 1.0f);
    EXPECT_FLOAT_EQ(clip->tracks[0].sample(-1).x, 0.0f) << "before the first key";
    EXPECT_FLOAT_EQ(clip->tracks[0].sample(5).x, 2.0f) << "after the last key";

    // An explicit length stands even though there are no tracks to derive one from.
    auto named = parseOk(R"({ "length": 3, "wrap": "loop", "tracks": [] })");
    EXPECT_FLOAT_EQ(named->length, 3.0f);
    EXPECT_EQ(named->wrap, engine::AnimationWrap::Loop);
    // The clip has no name of its own, so its name comes from the last part of the path.
    named->setPath("Animations/Spin");
    EXPECT_EQ(named->clipName(), "Spin") << "without a name, the file's";
}

TEST(AnimationClipJsonTest, BadFilesSayWhatAndWhere) {
    // Each row pairs a bad text with a part of the message it must produce. Messages start with
    // the path to the faulty item, such as tracks[0].keys[0].time, with indexes counted from 0.
    // Only a substring is compared, so the wording after it may change freely.
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"{ nope", "not valid JSON"},
        {"[1, 2]", "expected an object at the top"},
        {R"({ "tracks": 3 })", "tracks: expected an array"},
        {R"({ "tracks": [], "speed": 2 })", "speed: unknown field"},
        {R"({ "tracks": [], "wrap": "pingpong" })", "wrap: expected \"once\" or \"loop\""},
        {R"({ "tracks": [], "length": -1 })", "length: must not be negative"},
        {R"({ "tracks": [ { "property": "size", "keys": [ { "time": 0, "value": [1, 1, 1] } ] } ] })",
         "tracks[0].property: expected"},
        {R"({ "tracks": [ { "property": "localScale", "keys": [] } ] })",
         "tracks[0].keys: expected an array of at least one key"},
        {R"({ "tracks": [ { "property": "localScale", "keys": [ { "time": 0, "value": [1, 1] } ] } ] })",
         "tracks[0].keys[0].value: expected 3 numbers"},
        {R"({ "tracks": [ { "property": "color", "keys": [ { "time": 0, "value": [1, "a", 1] } ] } ] })",
         "tracks[0].keys[0].value: expected 3 or 4 numbers"},
        {R"({ "tracks": [ { "property": "color", "keys": [ { "time": -2, "value": [1, 1, 1] } ] } ] })",
         "tracks[0].keys[0].time: must not be negative"},
        {R"({ "tracks": [ { "property": "color", "keys": [ { "value": [1, 1, 1] } ] } ] })",
         "tracks[0].keys[0].time: missing"},
        {R"({ "tracks": [ { "property": "color", "keys": [ { "time": 0, "value": [1, 1, 1], "ease": 1 } ] } ] })",
         "tracks[0].keys[0].ease: unknown field"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row keeps the message of an earlier row from satisfying a later
        // one.
        std::string error;
        EXPECT_EQ(parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << "\n  said: " << error;
    }
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four steps make up one second, the length of the clip in use, and 0.25 is exact in
        // binary, so the times add up without rounding error.
        engine.setFixedStep(0.25);
        root = &engine.createObject("Model");
        // The name has to match the "path" of the clip's second track, which is how that track
        // finds its target below the animated object.
        child = &engine.createObject("Child", root);
        quad = &child->addComponent<engine::QuadRenderer>();
        anim = &root->addComponent<engine::Animation>();
        // Switched off so that each test decides when playback starts; the last test switches it
        // on again.
        anim->playAutomatically = false;
        anim->clips = {parseOk(kSlide)};
    }

    // The member shares its name with the namespace. Before "::" only namespaces and types are
    // looked up, so engine::Object still means the type, while engine.step() means this member.
    engine::Engine engine;
    engine::Object* root = nullptr;
    engine::Object* child = nullptr;
    engine::QuadRenderer* quad = nullptr;
    engine::Animation* anim = nullptr;
};

TEST_F(AnimationTest, ValuesAtGivenTimesThenHoldsTheEnd) {
    ASSERT_TRUE(anim->play("Slide"));
    EXPECT_TRUE(anim->isPlaying("Slide"));
    EXPECT_FALSE(anim->isPlaying("Other"));
    // One row for each step after play(). At time t the clip gives x = 2t, y = 4t, red = 1 - t,
    // blue = t and alpha = 1 - t / 2, so the first row at 0.25 s is 0.5, 1, 0.75, 0.25 and 0.875.
    // The fourth step reaches the end at 1 s and playback stops there; the fifth shows that the
    // final values are held.
    struct At {
        float x, y;
        float red, blue, alpha;
        bool playing;
    } expected[] = {{0.5f, 1, 0.75f, 0.25f, 0.875f, true},
                    {1.0f, 2, 0.5f, 0.5f, 0.75f, true},
                    {1.5f, 3, 0.25f, 0.75f, 0.625f, true},
                    {2.0f, 4, 0, 1, 0.5f, false},
                    {2.0f, 4, 0, 1, 0.5f, false}};
    for (const At& e : expected) {
        engine.step();
        const glm::vec3 p = root->transform().localPosition();
        EXPECT_NEAR(p.x, e.x, 1e-5f) << "at " << engine.time().time;
        EXPECT_NEAR(p.y, e.y, 1e-5f) << "at " << engine.time().time;
        const engine::Color c = quad->material().color;
        EXPECT_NEAR(c.r, e.red, 1e-5f) << "at " << engine.time().time;
        EXPECT_NEAR(c.b, e.blue, 1e-5f) << "at " << engine.time().time;
        EXPECT_NEAR(c.a, e.alpha, 1e-5f) << "at " << engine.time().time;
        EXPECT_EQ(anim->isPlaying("Slide"), e.playing) << "at " << engine.time().time;
    }
}

TEST_F(AnimationTest, PlayAppliesTheFirstValuesAtOnceAndRestarts) {
    // A position that the clip never produces, so the zero read after play() can only come from
    // the first key, written before any step runs.
    root->transform().setLocalPosition({9, 9, 9});
    anim->play("Slide");
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(0, 0, 0));
    // Two steps bring the clip to 0.5 s, so the second play() has progress to discard.
    engine.step();
    engine.step();
    anim->play("Slide");
    EXPECT_FLOAT_EQ(anim->time(), 0.0f);
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(0, 0, 0));
}

TEST_F(AnimationTest, LoopWrapsAroundTheLength) {
    auto spin = parseOk(R"({ "name": "Spin", "wrap": "loop", "length": 1, "tracks": [
        { "property": "localEulerAngles",
          "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 0, 80] } ] },
        { "property": "localScale",
          "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 1, "value": [3, 1, 1] } ] } ] })");
    // Slide stays in the list beside the new clip, so a name that is known but not current must
    // also report false.
    anim->clips.push_back(spin);
    anim->play("Spin");
    EXPECT_FALSE(anim->isPlaying("Slide")) << "one clip at a time";
    for (int i = 0; i < 5; ++i) engine.step();  // 1.25 s -> 0.25 into the second round
    EXPECT_TRUE(anim->isPlaying("Spin"));
    // At 0.25 of the round the angle is 80 x 0.25 = 20 and the scale is 1 + 2 x 0.25 = 1.5.
    EXPECT_NEAR(root->transform().localEulerAngles().z, 20.0f, 1e-3f);
    EXPECT_NEAR(root->transform().localScale().x, 1.5f, 1e-5f);
}

TEST_F(AnimationTest, StopKeepsTheValuesReached) {
    anim->play("Slide");
    engine.step();
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    // If the clip were still running, this step would move x from 0.5 to 1.
    engine.step();
    EXPECT_NEAR(root->transform().localPosition().x, 0.5f, 1e-5f);
}

TEST_F(AnimationTest, UnknownClipIsAnErrorAndMissingTargetsAreSkipped) {
    // The capture has to exist before play() is called, since it counts the messages logged after
    // that point.
    engine::LogCapture log;
    EXPECT_FALSE(anim->play("Nope"));
    EXPECT_EQ(log.count("no clip named \"Nope\" on object Model"), 1);
    EXPECT_FALSE(anim->isPlaying());
    // This removes the target of the colour track. The clip must still start and move the parent;
    // child and quad must not be used from here on.
    engine.destroy(*child);
    engine.step();
    ASSERT_TRUE(anim->play("Slide"));
    engine.step();
    EXPECT_NEAR(root->transform().localPosition().x, 0.5f, 1e-5f) << "the other track plays on";
}

TEST_F(AnimationTest, PlaysTheFirstClipAutomaticallyWhenAsked) {
    anim->clips.insert(anim->clips.begin(), nullptr);  // an unset entry is passed over
    anim->playAutomatically = true;
    // One step both starts the clip and advances it by 0.25 s, which is why x is already 0.5.
    engine.step();
    EXPECT_TRUE(anim->isPlaying("Slide"));
    EXPECT_NEAR(root->transform().localPosition().x, 0.5f, 1e-5f);
}

}  // namespace
