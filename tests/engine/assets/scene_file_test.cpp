// Scene and template files: a round trip of every value kind with references across the
// hierarchy (forward ones too), templates and their instantiation, the exact message of each
// kind of broken file, scene names that must not leave scenes/, and inputs meant to crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/field_reader.h"
#include "engine/assets/json_scene_source.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_file.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/class_builder.h"
#include "engine/reflect/named_call.h"
#include "engine/reflect/type_registry.h"
#include "test_assets.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Object;
using Errors = std::vector<std::string>;

// --------------------------------------------------------------------------- test classes

class LdClip : public engine::Asset {};

// The gap between 1 and 5 tells a value from a position: "Stretch" must give 5, and not 2 as the
// third name.
enum class LdMode { Fit = 0, Fill = 1, Stretch = 5 };
// One byte wide, so the field reader has to write exactly that size. Writing it as an int would
// overwrite the bytes next to it.
enum class LdTiny : std::uint8_t { A = 0, B = 2 };

// The component that references and bindings in these tests point at. id tells one instance from
// another, and pings shows whether a call by name arrived.
class LdMarker : public engine::Component {
    ENGINE_COMPONENT(LdMarker, engine::Component)
public:
    int id = 0;
    int pings = 0;
    void Ping() { ++pings; }
};
ENGINE_DEFINE_COMPONENT(LdMarker)
void LdMarker::describe(engine::ClassBuilder<LdMarker>& c) {
    c.field("id", &LdMarker::id);
    // The name given here is what a binding writes as its "call". pings is not described, so a
    // file has no way to set it.
    c.operation("Ping", &LdMarker::Ping);
}

// Adds nothing to its base. It is there to show that a reference to an LdMarker also accepts an
// object that carries a derived class.
class LdSpecialMarker : public LdMarker {
    ENGINE_COMPONENT(LdSpecialMarker, LdMarker)
};
ENGINE_DEFINE_COMPONENT(LdSpecialMarker)
void LdSpecialMarker::describe(engine::ClassBuilder<LdSpecialMarker>&) {}

// The pure virtual method makes it impossible to create. The registry knows the name, so a file
// that uses it must get a different error from that for an unknown type.
class LdAbstract : public engine::Component {
    ENGINE_COMPONENT(LdAbstract, engine::Component)
public:
    virtual void mustOverride() = 0;
};
ENGINE_DEFINE_COMPONENT(LdAbstract)
void LdAbstract::describe(engine::ClassBuilder<LdAbstract>&) {}

// One field of every kind a scene file can write.
class LdHolder : public engine::Component {
    ENGINE_COMPONENT(LdHolder, engine::Component)
public:
    bool flag = false;
    // Several defaults are not zero (7, 9, 1.5, "default" and 3), so a failed read that clears the
    // field instead of leaving it alone is noticed by allDefaults.
    int count = 7;
    // 64 bits wide, to check that large integers do not pass through a double on their way from
    // the file.
    std::int64_t big = 0;
    std::uint8_t small = 9;
    LdTiny tiny = LdTiny::A;
    float speed = 1.5f;
    double precise = 0;
    std::string label = "default";
    glm::vec2 size{0};
    glm::vec3 offset{0};
    glm::vec4 rect{0};
    // glm takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    LdMode mode = LdMode::Fit;
    engine::Ref<Object> target;
    engine::Ref<LdMarker> marker;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<LdClip> clip;
    std::vector<int> numbers;
    std::vector<engine::Ref<Object>> objects;
    std::vector<engine::Ref<LdMarker>> markers;
    std::vector<engine::CallBinding> onClick;
    int secret = 3;  // private and not stored
};
ENGINE_DEFINE_COMPONENT(LdHolder)
void LdHolder::describe(engine::ClassBuilder<LdHolder>& c) {
    // The names given here are the keys that a scene file uses. A key that matches none of them is
    // reported as "no such field".
    c.field("flag", &LdHolder::flag);
    c.field("count", &LdHolder::count);
    c.field("big", &LdHolder::big);
    c.field("small", &LdHolder::small);
    // The names are accepted in files and are also listed in the error for an unknown one, in this
    // order: "(A, B)".
    c.field("tiny", &LdHolder::tiny).enumNames({{"A", 0}, {"B", 2}});
    c.field("speed", &LdHolder::speed);
    c.field("precise", &LdHolder::precise);
    c.field("label", &LdHolder::label);
    c.field("size", &LdHolder::size);
    c.field("offset", &LdHolder::offset);
    c.field("rect", &LdHolder::rect);
    c.field("turn", &LdHolder::turn);
    c.field("tint", &LdHolder::tint);
    c.field("mode", &LdHolder::mode).enumNames({{"Fit", 0}, {"Fill", 1}, {"Stretch", 5}});
    c.field("target", &LdHolder::target);
    c.field("marker", &LdHolder::marker);
    c.field("sprite", &LdHolder::sprite);
    c.field("texture", &LdHolder::texture);
    c.field("clip", &LdHolder::clip);
    c.field("numbers", &LdHolder::numbers);
    c.field("objects", &LdHolder::objects);
    c.field("markers", &LdHolder::markers);
    c.field("onClick", &LdHolder::onClick);
    // Described but private: a file that names it gets its own error, "not stored with scenes",
    // and not "no such field".
    c.field("secret", &LdHolder::secret).isPrivate();
}

// True when every field still has its constructor value (sprite aside: a failed sprite
// becomes the checker on purpose).
bool allDefaults(const LdHolder& h) {
    // Exact comparison of floats is right here, since a field that was never written still holds
    // the very value it was built with. A field added to LdHolder has to be added here too, or a
    // failed read of it could change it unnoticed.
    return !h.flag && h.count == 7 && h.big == 0 && h.small == 9 && h.tiny == LdTiny::A &&
           h.speed == 1.5f && h.precise == 0 && h.label == "default" && h.size == glm::vec2(0) &&
           h.offset == glm::vec3(0) && h.rect == glm::vec4(0) && h.turn == glm::quat(1, 0, 0, 0) &&
           h.tint == engine::Color() && h.mode == LdMode::Fit && h.target == nullptr &&
           h.marker == nullptr && !h.texture && !h.clip && h.numbers.empty() && h.objects.empty() &&
           h.markers.empty() && h.onClick.empty() && h.secret == 3;
}

// --------------------------------------------------------------------------- fixture

class SceneFileTest : public ::testing::Test {
protected:
    // The order of these members matters. Each is built from those above it, and destruction runs
    // backwards, so the engine and the store it owns go before the file reader and the folder.
    assets_test::TempAssets folder;
    engine::DiskFileReader files{folder.root()};
    engine::Engine engine;
    // The store as the game wires it: a subsystem that components reach through their engine.
    engine::ResourceStore& store =
        engine.addSubsystem(std::make_unique<engine::ResourceStore>(files));

    // The type registry is shared by the whole process while this constructor runs for every test,
    // so adding the same class again must do no harm.
    SceneFileTest() {
        auto& registry = engine::TypeRegistry::shared();
        registry.add<LdHolder>();
        registry.add<LdSpecialMarker>();
        registry.add<LdAbstract>();
        assets_test::registerFakeMedia(store);
        // Ignores the bytes, so any .wav file that exists gives a clip. Only a wrong path can make
        // it fail.
        store.registerLoader<LdClip>({".wav"}, [](auto, const std::string&, std::string&) {
            return std::make_shared<LdClip>();
        });
        // The source is given the store so that "asset" and "template" values in a scene can be
        // looked up while the scene is built.
        engine.setSceneSource(std::make_unique<engine::JsonSceneSource>(files, &store));
        engine.setFixedStep(1.0 / 60);
        folder.write("resources/Pics/1.png", "fake 4 4");
        folder.write("resources/Sounds/turn.wav", "RIFF");
    }

    // Writes the text as a scene file and loads it at once. The tests reuse names such as "Bad"
    // with new contents, which works only because the file is read again on every load. The result
    // is false when the file as a whole could not be used.
    bool load(const std::string& name, const std::string& text) {
        folder.write("scenes/" + name + ".json", text);
        return engine.loadSceneNow(name);
    }
    // Gives nullptr both when the object is not there and when it has no LdHolder, which is the
    // normal outcome where a broken component entry was left out.
    LdHolder* holder(const std::string& path) const {
        Object* o = engine.find(path);
        return o ? o->getComponent<LdHolder>() : nullptr;
    }
};

// --------------------------------------------------------------------------- round trip

TEST_F(SceneFileTest, BuildsEveryValueKindWithReferencesAcrossTheFile) {
    folder.write("resources/Templates/Tile.json", R"({ "objects": [
        { "name": "Tile", "components": [ { "type": "LdMarker", "id": 77 } ] } ] })");
    LogCapture log;
    // The first object refers to "Canvas" and "Canvas/Hint", which come later in the file, so
    // references can only be resolved once all the objects and components exist. The numbers are
    // picked to expose a conversion through too narrow a type.
    ASSERT_TRUE(load("Round", R"({ "objects": [
      { "name": "Main Camera", "position": [1, 2, -10], "rotation": [0, 0, 90], "scale": [2, 3, 1],
        "components": [
          { "type": "LdHolder", "flag": true, "count": -42, "big": 9007199254740993,
            "small": 200, "tiny": "B",
            "speed": 0.25, "precise": 1e-300, "label": "hello", "size": [1, 2],
            "offset": [1, 2, 3], "rect": [1, 2, 3, 4], "turn": [0, 90, 0],
            "tint": [1, 0.5, 0, 0.25], "mode": "Stretch",
            "target": { "ref": "Canvas/Hint" },
            "marker": { "ref": "Canvas/Hint#LdMarker" },
            "sprite": { "asset": "Pics/1" }, "texture": { "asset": "Pics/1" },
            "clip": { "asset": "Sounds/turn" },
            "numbers": [3, 1, 2],
            "objects": [ { "ref": "Canvas" }, null, { "template": "Templates/Tile" } ],
            "markers": [ { "template": "Templates/Tile#LdMarker" }, { "ref": "Main Camera/Off#LdMarker" } ],
            "onClick": [ { "target": "Canvas/Hint#LdMarker", "call": "Ping" } ] } ],
        "children": [ { "name": "Off", "active": false,
                        "components": [ { "type": "LdMarker", "enabled": false, "id": 5 } ] } ] },
      { "name": "Canvas", "children": [
        { "name": "Hint", "components": [ { "type": "LdSpecialMarker", "id": 9 } ] } ] } ] })"));
    // The message after << is evaluated only when the check fails, and then the list has a first
    // element. With no errors, the [0] is not reached.
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error)[0];

    Object* cam = engine.find("Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->transform().localPosition(), glm::vec3(1, 2, -10));
    // The angle is turned into a quaternion and back, so it is compared with a tolerance, while
    // position and scale are stored as written and must match exactly.
    EXPECT_NEAR(cam->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(cam->transform().localScale(), glm::vec3(2, 3, 1));
    EXPECT_TRUE(cam->isLive());

    LdHolder& h = *holder("Main Camera");
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.count, -42);
    // This is 2^53 + 1, the first whole number that a double cannot hold. A reader that went
    // through double would give 9007199254740992.
    EXPECT_EQ(h.big, 9007199254740993);
    // Above 127, so reading it as a signed byte would give a negative number.
    EXPECT_EQ(h.small, 200);
    EXPECT_EQ(h.tiny, LdTiny::B);
    EXPECT_EQ(h.speed, 0.25f);
    // Far below the smallest float, so a detour through float would give 0.
    EXPECT_EQ(h.precise, 1e-300);
    EXPECT_EQ(h.label, "hello");
    EXPECT_EQ(h.size, glm::vec2(1, 2));
    EXPECT_EQ(h.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(h.rect, glm::vec4(1, 2, 3, 4));
    // The dot product of two unit quaternions is 1 when they are the same rotation. The file gives
    // Euler degrees, so the expected value is built with the engine's own conversion.
    EXPECT_NEAR(glm::dot(h.turn, engine::Transform::fromEuler({0, 90, 0})), 1.0f, 1e-5f);
    EXPECT_EQ(h.tint, engine::Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(h.mode, LdMode::Stretch);

    Object* hint = engine.find("Canvas/Hint");
    EXPECT_EQ(h.target, hint) << "a forward reference";
    // Hint carries an LdSpecialMarker and the file asks for "#LdMarker", so the lookup by type
    // must accept derived classes.
    EXPECT_EQ(h.marker.get(), hint->getComponent<LdSpecialMarker>()) << "a derived class counts";
    ASSERT_NE(h.sprite, nullptr);
    EXPECT_EQ(h.sprite->texture(), h.texture) << "one texture behind both";
    EXPECT_EQ(h.texture, store.load<engine::Texture>("Pics/1"));
    EXPECT_NE(h.clip, nullptr);
    EXPECT_EQ(h.numbers, (std::vector<int>{3, 1, 2}));

    // Comes from the cache, so it is the same object that the scene's references were resolved to,
    // and the pointers below can be compared.
    Object* tile = store.loadTemplate("Templates/Tile");
    ASSERT_EQ(h.objects.size(), 3u);
    EXPECT_EQ(h.objects[0], engine.find("Canvas"));
    // A null in a list keeps its place. Dropping it would move the template to index 1.
    EXPECT_EQ(h.objects[1], nullptr);
    EXPECT_EQ(h.objects[2], tile);
    ASSERT_EQ(h.markers.size(), 2u);
    EXPECT_EQ(h.markers[0]->id, 77);
    // This marker is disabled and sits on an inactive object. Neither may stop a reference or a
    // path lookup from finding it.
    EXPECT_EQ(h.markers[1]->id, 5);
    EXPECT_FALSE(h.markers[1]->enabled());
    EXPECT_FALSE(engine.find("Main Camera/Off")->activeSelf());

    ASSERT_EQ(h.onClick.size(), 1u);
    EXPECT_EQ(h.onClick[0].call, "Ping");
    ASSERT_TRUE(engine::invokeNamed(*h.onClick[0].target.get(), h.onClick[0].call));
    // Exactly one ping: loading only stores the binding, and the call by name above is the first
    // to run it. The binding holds an LdMarker, here of the derived class.
    EXPECT_EQ(hint->getComponent<LdMarker>()->pings, 1);
}

// A template instantiated twice: each copy's references into itself point at that copy,
// references out of it (another template, an asset) stay shared.
TEST_F(SceneFileTest, InstantiatedTemplatesReferToTheirOwnCopy) {
    folder.write("resources/Templates/Other.json", R"({ "objects": [ { "name": "Other" } ] })");
    folder.write("resources/Templates/Tile.json", R"({ "objects": [
      { "name": "Tile", "components": [
          { "type": "LdMarker", "id": 1 },
          { "type": "LdHolder", "target": { "ref": "Tile/Bg" }, "marker": { "ref": "Tile#LdMarker" },
            "objects": [ { "template": "Templates/Other" } ], "texture": { "asset": "Pics/1" },
            "onClick": [ { "target": "Tile/Bg#LdMarker", "call": "Ping" } ] } ],
        "children": [ { "name": "Bg", "components": [ { "type": "LdMarker", "id": 2 } ] } ] } ] })");
    // An empty scene gives the copies below a place to live.
    ASSERT_TRUE(load("Empty", R"({ "objects": [] })"));
    Object* tmpl = store.loadTemplate("Templates/Tile");
    ASSERT_NE(tmpl, nullptr);
    const LdHolder& original = *tmpl->getComponent<LdHolder>();
    // Within the template, paths start at its root, so "Tile/Bg" is the child that find("Bg")
    // gives when asked from the root.
    EXPECT_EQ(original.target, tmpl->find("Bg"));

    Object& a = engine.instantiate(*tmpl);
    Object& b = engine.instantiate(*tmpl);
    // The copy gets a new name, so the path "Tile/Bg" no longer leads to its child. References
    // must therefore be moved over object by object, not looked up again by their text.
    EXPECT_EQ(a.name(), "Tile(Clone)");
    // With two copies, a reference that wrongly led into the template or into the other copy would
    // differ from what the copy itself finds.
    for (Object* copy : {&a, &b}) {
        const LdHolder& h = *copy->getComponent<LdHolder>();
        EXPECT_EQ(h.target, copy->find("Bg"));
        EXPECT_EQ(h.marker.get(), copy->getComponent<LdMarker>());
        // The targets inside bindings have to be redirected as well, or a click on one copy would
        // call into the template.
        EXPECT_EQ(h.onClick.at(0).target.get(), copy->find("Bg")->getComponent<LdMarker>());
        // Other lies outside the copied tree, so the copy refers to the same template and gets no
        // copy of its own.
        EXPECT_EQ(h.objects.at(0), store.loadTemplate("Templates/Other"));
        EXPECT_EQ(h.texture, original.texture);
        EXPECT_TRUE(copy->isLive());
        // Instantiating runs the lifecycle calls on the copy. The template they came from must not
        // have had them, as checked after the loop.
        EXPECT_TRUE(h.hasAwoken());
    }
    EXPECT_EQ(original.target, tmpl->find("Bg")) << "the template itself is untouched";
    EXPECT_FALSE(original.hasAwoken()) << "templates get no lifecycle calls";
}

TEST_F(SceneFileTest, TemplatesThatReferToEachOtherReportTheLoop) {
    folder.write("resources/Templates/A.json", R"({ "objects": [ { "name": "A", "components": [
        { "type": "LdHolder", "target": { "template": "Templates/B" } } ] } ] })");
    folder.write("resources/Templates/B.json", R"({ "objects": [ { "name": "B", "components": [
        { "type": "LdHolder", "target": { "template": "Templates/A" } } ] } ] })");
    LogCapture log;
    ASSERT_TRUE(load("Loop", R"({ "objects": [ { "name": "Root", "components": [
        { "type": "LdHolder", "target": { "template": "Templates/A" } } ] } ] })"));
    // The scene asks for A, building A asks for B, and building B asks for A again, which is not
    // finished. Only this last step is an error, so the message names B.json and appears once,
    // with no further lines from A or the scene.
    EXPECT_EQ(log.texts(LogLevel::Error),
              Errors{"resources/Templates/B.json: object \"B\", component LdHolder, field "
                     "\"target\": template \"Templates/A\" is still being built: templates refer "
                     "to each other in a loop"});
    // Both templates are complete and cached in spite of the loop. Only the reference that would
    // have closed it is left empty.
    Object* a = store.loadTemplate("Templates/A");
    Object* b = store.loadTemplate("Templates/B");
    EXPECT_EQ(holder("Root")->target, a);
    EXPECT_EQ(a->getComponent<LdHolder>()->target, b);
    EXPECT_EQ(b->getComponent<LdHolder>()->target, nullptr);
}

// --------------------------------------------------------------------------- broken files

// One root "Root" with child "Kid" (an LdMarker) and the given component entry on Root.
std::string withComponent(const std::string& component) {
    // Kid is written after the component entry, so any reference to it in a case is a forward one.
    // The component goes in as raw text, which lets a case pass any kind of broken entry.
    return R"({ "objects": [ { "name": "Root", "components": [ )" + component +
           R"( ], "children": [ { "name": "Kid", "components": [ { "type": "LdMarker" } ] } ] } ] })";
}

// Builds the fixed start of a field error, which leads from the file to the object, the component
// and the field. It fits only cases loaded as "Bad" with an LdHolder on Root.
std::string fieldError(const std::string& field, const std::string& problem) {
    return "scenes/Bad.json: object \"Root\", component LdHolder, field \"" + field +
           "\": " + problem;
}

TEST_F(SceneFileTest, FieldErrorsAreReportedAndTheFieldKeepsItsDefault) {
    struct Case {
        std::string component;
        Errors errors;
    };
    // Left open on purpose: each case adds its fields and the closing brace.
    const std::string holderOf = R"({ "type": "LdHolder", )";
    // The range cases each pass a different limit: 3000000000 is above the largest int,
    // 2147483647; 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit field; 256 and
    // -1 are fine as int but not as a byte, hence "for this field"; and 1e300 is a valid double
    // but too large for a float.
    const std::vector<Case> cases = {
        {R"({ "type": "Nope" })",
         {"scenes/Bad.json: object \"Root\": unknown component type \"Nope\""}},
        {R"({ "type": "LdAbstract" })",
         {"scenes/Bad.json: object \"Root\": component type \"LdAbstract\" is abstract and cannot "
          "be added"}},
        {R"({ "kind": "LdHolder" })",
         {"scenes/Bad.json: object \"Root\", component 0: expected an object with a \"type\" "
          "string, got an object"}},
        {holderOf + R"("cont": 1 })", {fieldError("cont", "no such field on LdHolder")}},
        {holderOf + R"("secret": 1 })",
         {fieldError("secret", "not stored with scenes, so a file cannot set it")}},
        {holderOf + R"("count": "7" })",
         {fieldError("count", "expected an integer, got a string")}},
        {holderOf + R"("count": 2.5 })",
         {fieldError("count", "expected an integer, got a number")}},
        {holderOf + R"("count": 3000000000 })", {fieldError("count", "integer out of range")}},
        {holderOf + R"("big": 18446744073709551615 })",
         {fieldError("big", "integer out of range")}},
        {holderOf + R"("small": 256 })",
         {fieldError("small", "integer out of range for this field")}},
        {holderOf + R"("small": -1 })",
         {fieldError("small", "integer out of range for this field")}},
        {holderOf + R"("tiny": "C" })", {fieldError("tiny", "no value \"C\" in the enum (A, B)")}},
        {holderOf + R"("speed": 1e300 })", {fieldError("speed", "number out of range")}},
        {holderOf + R"("flag": 1 })", {fieldError("flag", "expected true or false, got a number")}},
        {holderOf + R"("label": null })", {fieldError("label", "expected a string, got null")}},
        {holderOf + R"("offset": [1, 2] })",
         {fieldError("offset", "expected an array of 3 numbers, got an array of 2")}},
        {holderOf + R"("tint": [1, 0, "x", 1] })",
         {fieldError("tint",
                     "a colour is [r, g, b, a]: an array of 4 numbers, element 2: expected a "
                     "number, got a string")}},
        {holderOf + R"("turn": { "x": 1 } })",
         {fieldError("turn",
                     "a rotation is Euler degrees [x, y, z]: expected an array of 3 numbers, got "
                     "an object")}},
        {holderOf + R"("mode": "Zoom" })",
         {fieldError("mode", "no value \"Zoom\" in the enum (Fit, Fill, Stretch)")}},
        {holderOf + R"("mode": true })",
         {fieldError("mode", "expected an enum value name or an integer, got a boolean")}},
        {holderOf + R"("target": { "ref": "Root/Nobody" } })",
         {fieldError("target", "no object \"Root/Nobody\" in this file")}},
        {holderOf + R"("target": "Root" })",
         {fieldError(
             "target",
             "expected { \"ref\": \"A/B\" }, { \"template\": \"path\" } or null, got a string")}},
        {holderOf + R"("marker": { "ref": "Root/Kid" } })",
         {fieldError("marker",
                     "reference \"Root/Kid\" names no component: write \"Root/Kid#Type\"")}},
        {holderOf + R"("marker": { "ref": "Root/Kid#Nope" } })",
         {fieldError("marker", "unknown component type \"Nope\" in reference \"Root/Kid#Nope\"")}},
        {holderOf + R"("marker": { "ref": "Root#LdMarker" } })",
         {fieldError("marker", "object \"Root\" has no LdMarker component")}},
        {holderOf + R"("marker": { "ref": "Root#LdHolder" } })",
         {fieldError("marker", "\"Root#LdHolder\" is a LdHolder, the field needs a LdMarker")}},
        {holderOf + R"("clip": { "asset": "Sounds/none" } })",
         {fieldError("clip", "LdClip \"Sounds/none\": no file resources/Sounds/none.wav")}},
        {holderOf + R"("clip": { "asset": "../secrets" } })",
         {fieldError("clip",
                     "LdClip refused path \"../secrets\": a resource path is relative to "
                     "resources/, with no empty, \".\" or \"..\" parts and no '\\'")}},
        {holderOf + R"("clip": { "path": "Sounds/turn" } })",
         {fieldError("clip", "expected { \"asset\": \"path\" } or null, got an object")}},
        {holderOf + R"("target": { "template": "Templates/Nope" } })",
         {fieldError("target",
                     "template \"Templates/Nope\": no file resources/Templates/Nope.json")}},
        {holderOf + R"("marker": { "template": "Templates/Nope#LdMarker" } })",
         {fieldError("marker",
                     "template \"Templates/Nope\": no file resources/Templates/Nope.json")}},
        {holderOf + R"("onClick": [ { "target": "Root/Kid#LdMarker", "call": "Foo" } ] })",
         {fieldError("onClick", "no operation \"Foo\" on LdMarker")}},
        {holderOf + R"("onClick": [ { "target": "Root/Kid#LdMarker" } ] })",
         {fieldError(
             "onClick",
             "a binding is { \"target\": \"A/B#Type\", \"call\": \"Operation\" }, got an object")}},
        {holderOf + R"("onClick": [ { "target": "Gone#LdMarker", "call": "Ping" } ] })",
         {fieldError("onClick", "no object \"Gone\" in this file")}},
        {holderOf + R"("numbers": [1, "two", 3.5] })",
         {fieldError("numbers", "element 1: expected an integer, got a string"),
          fieldError("numbers", "element 2: expected an integer, got a number")}},
        {holderOf + R"("markers": { "ref": "Root/Kid#LdMarker" } })",
         {fieldError("markers", "expected an array, got an object")}},
        {holderOf + R"("enabled": 1 })",
         {fieldError("enabled", "expected true or false, got a number")}},
        // Several faults: each reported, the good field still set.
        {holderOf + R"("count": "x", "label": "kept", "cont": 0 })",
         {fieldError("count", "expected an integer, got a string"),
          fieldError("cont", "no such field on LdHolder")}},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so the trace adds the component text to a failure to show
        // which case it was.
        SCOPED_TRACE(c.component);
        LogCapture log;
        ASSERT_TRUE(load("Bad", withComponent(c.component))) << "field errors never fail the scene";
        // The whole list is compared, so an extra line, for example one that the store logs on its
        // own for a failed asset, fails the case as well.
        EXPECT_EQ(log.texts(LogLevel::Error), c.errors);
        ASSERT_NE(engine.find("Root/Kid"), nullptr) << "the rest of the file is built";
        // There is no holder where the entry itself was refused: an unknown type, an abstract type
        // or an entry without "type".
        if (LdHolder* h = holder("Root")) {
            // Only the last case sets a good label next to broken fields. It is put back so that
            // allDefaults can check the rest.
            if (h->label == "kept") h->label = "default";
            // This also covers the lists: in [1, "two", 3.5] the first element is good, but one
            // bad element is enough to leave the whole list at its default, which is empty.
            EXPECT_TRUE(allDefaults(*h));
        }
    }
}

TEST_F(SceneFileTest, MissingPictureLeavesTheCheckerAndSaysWhere) {
    LogCapture log;
    ASSERT_TRUE(load(
        "Bad", withComponent(R"({ "type": "LdHolder", "sprite": { "asset": "Pics/none" } })")));
    // The store's text is put inside the scene's own message, so the line says which object and
    // field asked for the picture. It speaks of a Texture because the sprite is made from one.
    EXPECT_EQ(log.texts(LogLevel::Error),
              Errors{fieldError("sprite",
                                "Texture \"Pics/none\": no file resources/Pics/none.png or .jpg")});
    // Other broken references leave nullptr, but a sprite gets the checker, so the gap can be seen
    // on screen.
    ASSERT_NE(holder("Root")->sprite, nullptr);
    EXPECT_TRUE(holder("Root")->sprite->texture()->isPlaceholder());
}

TEST_F(SceneFileTest, ObjectErrorsAreReportedAndTheRestIsBuilt) {
    struct Case {
        std::string file;
        Errors errors;
    };
    // A wrong value costs only that value: the object is still built with the default for it. An
    // object whose name is not a string is called "GameObject", and an entry that is no object at
    // all is skipped while its neighbours stay. Positions in the messages count from 0.
    const std::vector<Case> cases = {
        {R"({ "objects": [ { "name": "Root", "positon": [0, 0, 0] } ] })",
         {"scenes/Bad.json: object \"Root\": unknown key \"positon\" (an object has name, "
          "position, "
          "rotation, scale, active, components and children)"}},
        {R"({ "objects": [ { "name": "Root", "position": [0, "1", 0] } ] })",
         {"scenes/Bad.json: object \"Root\", key \"position\": an array of 3 numbers, element 1: "
          "expected a number, got a string"}},
        {R"({ "objects": [ { "name": "Root", "scale": 2 } ] })",
         {"scenes/Bad.json: object \"Root\", key \"scale\": expected an array of 3 numbers, got a "
          "number"}},
        {R"({ "objects": [ { "name": "Root", "active": "no" } ] })",
         {"scenes/Bad.json: object \"Root\", key \"active\": expected true or false, got a "
          "string"}},
        {R"({ "objects": [ { "name": 5 }, { "name": "Root" } ] })",
         {"scenes/Bad.json: object \"GameObject\", key \"name\": expected a string, got a number; "
          "named \"GameObject\""}},
        {R"({ "objects": [ 3, { "name": "Root", "components": {} } ] })",
         {"scenes/Bad.json: objects[0]: expected an object, got a number",
          "scenes/Bad.json: object \"Root\", key \"components\": expected an array, got an "
          "object"}},
        {R"({ "objects": [ { "name": "Root", "children": [ "Kid", { "name": "Kid" } ] } ] })",
         {"scenes/Bad.json: object \"Root\", key \"children\": child 0: expected an object, got a "
          "string"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        ASSERT_TRUE(load("Bad", c.file));
        EXPECT_EQ(log.texts(LogLevel::Error), c.errors);
        // Root is in every case, next to or around the fault, so finding it shows that the error
        // did not stop the build.
        EXPECT_NE(engine.find("Root"), nullptr);
    }
}

// Files that cannot be used at all: nothing is built and the scene before stays.
TEST_F(SceneFileTest, UnusableFilesFailAsAWhole) {
    // Gives each failing load something to damage. A loader that cleared the old scene before it
    // had checked the new file would lose "Before".
    ASSERT_TRUE(load("Good", R"({ "objects": [ { "name": "Before" } ] })"));
    const std::string topLevel =
        "scenes/Bad.json: the top level must be an object with one key, \"objects\", an array "
        "of objects; got ";
    struct Case {
        std::string file;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"({ "objects": [ { "name": "A" }, ] })",
         "scenes/Bad.json: malformed JSON: parse error at line 1, column 33: syntax error while "
         "parsing value - unexpected ']'; expected '[', '{', or a literal"},
        {"{ \"objects\": [\n  { \"name\": \"A\" }\n  { \"name\": \"B\" } ] }",
         "scenes/Bad.json: malformed JSON: parse error at line 3, column 3: syntax error while "
         "parsing array - unexpected '{'; expected ']'"},
        {"",
         "scenes/Bad.json: malformed JSON: parse error at line 1, column 1: syntax error "
         "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"{ \"objects\": [ { \"name\": \"\xff\" } ] }",
         "scenes/Bad.json: malformed JSON: parse error at line 1, column 27: syntax error while "
         "parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xff'"},
        {R"({ "objects": [ { "name": "A", "position": [1e400, 0, 0] } ] })",
         "scenes/Bad.json: malformed JSON: number overflow parsing '1e400'"},
        {R"([ { "name": "A" } ])", topLevel + "an array of 1"},
        {R"({ "objects": { "name": "A" } })", topLevel + "an object"},
        {R"({ "objects": [], "version": 2 })", topLevel + "an object"},
        {R"({ "Objects": [] })", topLevel + "an object"},
        {R"("objects")", topLevel + "a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_FALSE(load("Bad", c.file));
        EXPECT_EQ(log.texts(LogLevel::Error), Errors{c.error});
        // The name of the scene must stay as well as its objects, since a failed load does not
        // count as a change of scene.
        EXPECT_EQ(engine.sceneName(), "Good");
        EXPECT_NE(engine.find("Before"), nullptr);
    }
    LogCapture log;
    EXPECT_FALSE(engine.loadSceneNow("Absent"));
    // The end of this message is the system's text for a file that does not exist, passed on by
    // the reader.
    EXPECT_EQ(log.texts(LogLevel::Error),
              Errors{"scenes/Absent.json: cannot read the scene file: No such file or directory"});
}

TEST_F(SceneFileTest, SceneNamesMustNotLeaveTheScenesFolder) {
    // This file and Outer.json exist and are valid, so the loads below can fail only because of
    // their names.
    folder.write("scenes/sub/Inner.json", R"({ "objects": [] })");
    folder.write("Outer.json", R"({ "objects": [] })");
    const std::string rule =
        "\": a scene name is a plain file name in scenes/, without '/', '\\', \"..\" or NUL, and "
        "not empty";
    // The length 6 keeps the NUL and the x in the string. Without it the constructor would stop at
    // "Good", a harmless name. "x..y" has no folder part at all, but ".." is refused wherever it
    // stands.
    const std::vector<std::string> names = {
        "sub/Inner", "../Outer", "..", "a\\b", "", "x..y", std::string("Good\0x", 6), "/abs"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(engine.loadSceneNow(name));
        // c_str() ends the expected name at the NUL, so for the name with a NUL inside the message
        // is expected to show just "Good".
        EXPECT_EQ(log.texts(LogLevel::Error), Errors{"JsonSceneSource: refused scene name \"" +
                                                     std::string(name.c_str()) + rule});
    }
}

// --------------------------------------------------------------------------- hostile input

TEST_F(SceneFileTest, DeepNestingIsCutOffOrRefusedWithoutCrashing) {
    // 150 levels of children: the first 100 are built, one error says where it stopped.
    std::string deep;
    // Each level opens an object and its list of children, which makes two levels of JSON. With
    // the outer parts, 150 of them reach 303, below the JSON limit of 512, so this file gets past
    // the parser and meets the limit on objects.
    for (int i = 0; i < 150; ++i) deep += R"({ "name": "n", "children": [ )";
    deep += "{}";
    for (int i = 0; i < 150; ++i) deep += " ] }";
    LogCapture log;
    ASSERT_TRUE(load("Deep", R"({ "objects": [ )" + deep + " ] }"));
    // One line for the whole cut-off part, not one for each of the levels left out.
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Error)[0].find("objects nested deeper than 100 levels"),
              std::string::npos);
    int depth = 0;
    // Follows the first child down from the root and counts the objects, so 100 means that the
    // hundredth level is still built and the next is not.
    for (Object* o = engine.find("n"); o; o = o->child(0)) ++depth;
    EXPECT_EQ(depth, 100);

    // A field value nested 500 arrays deep is a field error; JSON deeper than 512 levels
    // (closed or not, brackets in strings not counted) fails the file before it is parsed.
    const auto arrays = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
    log.clear();
    // The 500 arrays sit inside five outer levels, so the file reaches 505 and stays just within
    // the limit of 512. The 1000 brackets in the label are text; counting them would have the file
    // refused.
    ASSERT_TRUE(
        load("Bad", withComponent(R"({ "type": "LdHolder", "label": ")" + std::string(1000, '[') +
                                  R"(", "numbers": )" + arrays(500) + " }")));
    // The reader stops at the first element that is not an integer, so the 499 inner arrays cause
    // no further messages.
    EXPECT_EQ(log.texts(LogLevel::Error),
              Errors{fieldError("numbers", "element 0: expected an integer, got an array of 1")});
    EXPECT_EQ(holder("Root")->label, std::string(1000, '['));
    // A parser that calls itself for each level could run out of stack at this depth. The second
    // file is never closed, yet it must report its depth and not a syntax error, which shows that
    // the depth is checked first.
    for (const std::string& file :
         {withComponent(R"({ "type": "LdHolder", "numbers": )" + arrays(100000) + " }"),
          R"({ "objects": )" + std::string(100000, '[')}) {
        log.clear();
        EXPECT_FALSE(load("Deep", file));
        EXPECT_EQ(log.texts(LogLevel::Error),
                  Errors{"scenes/Deep.json: JSON nested deeper than 512 levels"});
    }
}

// Every node of a valid scene replaced by each of a set of values of the wrong kind: each
// variant either builds (with reported errors) or fails as a whole, and nothing crashes.
TEST_F(SceneFileTest, WrongValuesAnywhereNeverCrash) {
    const std::string valid = R"({ "objects": [
      { "name": "Root", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [1, 1, 1], "active": true,
        "components": [ { "type": "LdHolder", "count": 1, "speed": 2, "label": "x", "offset": [1, 2, 3],
          "tint": [1, 1, 1, 1], "turn": [0, 0, 0], "mode": "Fill", "target": { "ref": "Root/Kid" },
          "marker": { "ref": "Root/Kid#LdMarker" }, "sprite": { "asset": "Pics/1" },
          "objects": [ { "ref": "Root" }, null ], "numbers": [1, 2],
          "onClick": [ { "target": "Root/Kid#LdMarker", "call": "Ping" } ] } ],
        "children": [ { "name": "Kid", "components": [ { "type": "LdMarker", "id": 3 } ] } ] } ] })";
    // Parsed once and then copied for every variant, so each variant differs from a valid scene in
    // exactly one node.
    const engine::Json doc = engine::Json::parse(valid);
    // Besides plain wrong types, the list has values of the right kind that still cannot be used:
    // 1e308 is too large for a float, the largest 64-bit number for a signed field,
    // "Root#LdHolder" is a proper reference but of the wrong type for a marker, and "../x" is a
    // path that the store refuses.
    const std::vector<engine::Json> replacements = {
        nullptr,
        -1,
        1e308,
        std::numeric_limits<std::uint64_t>::max(),
        "",
        true,
        engine::Json::object(),
        engine::Json::parse(R"([[1], {"a": 2}])"),
        engine::Json::parse(R"({ "ref": "Root#LdHolder" })"),
        engine::Json::parse(R"({ "template": "../x" })"),
    };
    // Every node's JSON pointer, the document's own root included.
    std::vector<engine::Json::json_pointer> pointers;
    // A lambda cannot call itself by name, so it is held in a std::function that it captures by
    // reference.
    std::function<void(const engine::Json&, const engine::Json::json_pointer&)> walk =
        [&](const engine::Json& j, const engine::Json::json_pointer& at) {
            // The node is noted before its children, and containers are noted too, so whole
            // objects and lists are replaced as well as single values.
            pointers.push_back(at);
            if (j.is_object())
                for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), at / it.key());
            else if (j.is_array())
                for (size_t i = 0; i < j.size(); ++i) walk(j[i], at / i);
        };
    walk(doc, engine::Json::json_pointer());
    // Guards the test itself: a walk that stopped early would leave few variants, and the loops
    // below would pass without checking much.
    ASSERT_GT(pointers.size(), 60u);

    // More than 600 variants are built, most of them with errors. LogCapture still records them
    // while the console stays quiet, and the setting is switched back after the loops because it
    // is not tied to this test.
    engine::log::setStderr(false);
    LogCapture log;
    int built = 0, refused = 0;
    for (const auto& at : pointers)
        for (const auto& r : replacements) {
            engine::Json variant = doc;
            // The pointer to the root is empty, and assigning through it replaces the whole
            // document.
            variant[at] = r;
            const std::string text = variant.dump();
            // The span only points into text, so text has to live until the build below is over.
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            // A new scene for each variant, so that nothing left from one can affect the next. The
            // builder is called directly with the bytes, without a file or a change of the
            // engine's current scene.
            engine::Scene scene("Variant", &engine, false);
            std::string error;
            (engine::buildSceneFile(bytes, "scenes/Variant.json", scene, &store, error)
                 ? built
                 : refused) += 1;
        }
    engine::log::setStderr(true);
    // Both outcomes have to occur, or one of the two paths was not tested. A wrong value deep in
    // the file still builds, while a wrong root is refused.
    EXPECT_GT(built, 0);
    EXPECT_GT(refused, 0);
    // Asks for more than one reported error per node on average. Without it, a builder that
    // quietly ignored wrong values would pass.
    EXPECT_GT(log.texts(LogLevel::Error).size(), pointers.size());
}

}  // namespace
