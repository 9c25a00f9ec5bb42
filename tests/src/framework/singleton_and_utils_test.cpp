// Singleton templates from the resource store, and the scene-object utilities.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resource_store.h"
#include "engine/audio/audio_source.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "src/framework/scene_object_utils.h"
#include "src/framework/singleton_template.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks the lookup that hands out one component per kind from a stored template, and the helpers
// that measure, search and destroy scene objects. The singleton fixture writes a Settings template
// to a temporary folder, registers the component types and points SingletonTemplate at a store
// reading that folder. The store pointer and the registry of results are static, so the fixture
// resets both before and after each test. GameSettings is the kind the template carries and Absent
// one it lacks; the utility tests build their objects in a bare engine.
class GameSettings : public SingletonTemplate {
    ENGINE_COMPONENT(GameSettings, SingletonTemplate)
public:
    static GameSettings* Instance(const std::string& name) {
        return GetSingletonTemplateComponent<GameSettings>(name);
    }
    // The JSON gives no value, so this stays empty and initialisation logs it. Counting that
    // message shows how often initialisation ran.
    std::string title;
};
ENGINE_DEFINE_COMPONENT(GameSettings)
void GameSettings::describe(engine::ClassBuilder<GameSettings>& c) {
    c.field("title", &GameSettings::title);
}

// Registered as a type but not attached to the Settings template, so its lookup finds the template
// and then fails on the component.
class Absent : public SingletonTemplate {
    ENGINE_COMPONENT(Absent, SingletonTemplate)
public:
    static Absent* Instance() { return GetSingletonTemplateComponent<Absent>("Settings"); }
};
ENGINE_DEFINE_COMPONENT(Absent)
void Absent::describe(engine::ClassBuilder<Absent>&) {}

class SingletonTemplateTest : public testing::Test {
protected:
    SingletonTemplateTest() {
        // The JSON names its component type by string, so the type has to be registered before the
        // template is loaded.
        engine::TypeRegistry::shared().add<GameSettings>();
        engine::TypeRegistry::shared().add<Absent>();
        std::filesystem::create_directories(dir / "resources");
        std::ofstream(dir / "resources/Settings.json")
            << R"({ "objects": [ { "name": "Settings", "components": [ { "type": "GameSettings" } ] } ] })";
        files = std::make_unique<engine::DiskFileReader>(dir);
        store = std::make_unique<engine::ResourceStore>(*files);
        SingletonTemplate::UseResourceStore(store.get());
        // Results are remembered by kind, misses included. Without the reset, a lookup could
        // return a component from an earlier test's store, which is gone.
        SingletonTemplate::ResetRegistryForTests();
    }
    ~SingletonTemplateTest() override {
        // The destructor body runs before the members are destroyed, so the static pointer is
        // cleared while the store still exists.
        SingletonTemplate::UseResourceStore(nullptr);
        SingletonTemplate::ResetRegistryForTests();
    }
    // The order of these members matters: dir is read from folder, and the store uses files.
    // Destruction runs in reverse, so the store goes before its reader and the folder goes last.
    test_support::TempFolder folder{"pt-singleton"};
    std::filesystem::path dir = folder.path();
    std::unique_ptr<engine::DiskFileReader> files;
    std::unique_ptr<engine::ResourceStore> store;
};

// The game's own store, the one its scenes load from: a lookup finds the template there.
TEST_F(SingletonTemplateTest, UsesTheStoreOfTheRunningGame) {
    // Drops the fixture's store, so the template can only come from the runtime's own store over
    // the same folder.
    SingletonTemplate::UseResourceStore(nullptr);
    std::string error;
    auto runtime = test_support::StartHeadless({64, 64}, error, dir.string());
    ASSERT_NE(runtime, nullptr) << error;
    SingletonTemplate::UseResourceStoreOf(runtime->engine());
    GameSettings* found = GameSettings::Instance("Settings");
    ASSERT_NE(found, nullptr);
    auto* store = runtime->engine().subsystem<engine::ResourceStore>();
    // Equal addresses show that the lookup returns the store's shared template object, not a copy
    // of it.
    EXPECT_EQ(&found->object(), store->loadTemplate("Settings"));
    // The runtime is local and its store dies with the test body, before the fixture's destructor
    // runs, so the static state is cleared here already.
    SingletonTemplate::UseResourceStore(nullptr);
    SingletonTemplate::ResetRegistryForTests();
}

TEST_F(SingletonTemplateTest, SameComponentEveryTimeInitialisedOnce) {
    engine::LogCapture log;
    GameSettings* a = GameSettings::Instance("Settings");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsInitialized());
    EXPECT_EQ(log.count("title is empty in GameSettings on object Settings"), 1);
    // No template has this name, yet the call succeeds: the registered component is returned
    // before the name matters.
    EXPECT_EQ(GameSettings::Instance("AnotherName"), a) << "keyed by kind, not by name";
    EXPECT_EQ(log.count("title is empty"), 1);
}

TEST_F(SingletonTemplateTest, MissingTemplateOrComponentIsReportedOnce) {
    engine::LogCapture log;
    EXPECT_EQ(Absent::Instance(), nullptr);
    // The first miss is remembered, so the repeated call returns null without a second message.
    EXPECT_EQ(Absent::Instance(), nullptr);
    EXPECT_EQ(log.count("No 'Absent' component is attached to template 'Settings'!"), 1);

    SingletonTemplate::ResetRegistryForTests();
    EXPECT_EQ(GameSettings::Instance("Nowhere"), nullptr);
    EXPECT_EQ(GameSettings::Instance("Settings"), nullptr) << "the kind stays registered as absent";
    EXPECT_EQ(log.count("Template 'Nowhere' has not been found in Resources folder!"), 1);
}

std::shared_ptr<engine::Sprite> UnitSprite() {
    auto tex = std::make_shared<engine::Texture>(engine::ImageData::placeholder(100, 10));
    return engine::Sprite::whole(tex);  // 1 x 1 world units, centred
}

TEST(SceneObjectUtilsTest, BoundsSpanOwnPositionAndEveryDescendantRenderer) {
    engine::Engine e;
    engine::Object& root = e.createObject("Root");
    root.transform().setPosition({-1, 0, 0});
    engine::Object& far = e.createObject("Far", &root);
    far.transform().setPosition({10, 0, 0});
    engine::Object& grand = e.createObject("Grand", &far);
    grand.setActive(false);
    grand.transform().setPosition({0, 20, 0});
    grand.addComponent<engine::SpriteRenderer>().sprite = UnitSprite();
    far.addComponent<engine::SpriteRenderer>().sprite = UnitSprite();

    const engine::Bounds b = SceneObjectUtils::GetBoundsOfObjectWithItsChildren(root);
    // Root has no renderer, and the leftmost sprite edge is at 0 - 0.5 = -0.5, so a minimum of -1
    // can only be root's own position. The maxima are sprite centres plus half a unit: 10 + 0.5
    // and 20 + 0.5.
    EXPECT_FLOAT_EQ(b.min.x, -1);
    EXPECT_FLOAT_EQ(b.max.x, 10.5f);
    EXPECT_FLOAT_EQ(b.max.y, 20.5f) << "the inactive grandchild counts";
    // The sprite is centred on the object, so adding the object's own position does not enlarge
    // the box.
    const engine::Bounds lone = SceneObjectUtils::GetBoundsOfObjectWithItsChildren(grand);
    EXPECT_EQ(lone.size(), glm::vec3(1, 1, 0));

    engine::Object& empty = e.createObject("Empty");
    empty.transform().setPosition({3, 4, 5});
    // With no renderer the box shrinks to the object's position and must not stretch to the world
    // origin.
    const engine::Bounds point = SceneObjectUtils::GetBoundsOfObjectWithItsChildren(empty);
    EXPECT_EQ(point.center(), glm::vec3(3, 4, 5));
    EXPECT_EQ(point.size(), glm::vec3(0));
}

// Stands outside the component hierarchy, and Tagged's macro names only engine::Component as base,
// so the searches have to recognise it from the C++ type.
struct Marker {
    virtual ~Marker() = default;
};
class Tagged : public engine::Component, public Marker {
    ENGINE_COMPONENT(Tagged, engine::Component)
};
ENGINE_DEFINE_COMPONENT(Tagged)
void Tagged::describe(engine::ClassBuilder<Tagged>&) {}

TEST(SceneObjectUtilsTest, InterfaceSearchesAndDestroyingAnArray) {
    engine::Engine e;
    engine::Object& o = e.createObject("O");
    o.addComponent<engine::SpriteRenderer>();
    Tagged& t1 = o.addComponent<Tagged>();
    Tagged& t2 = o.addComponent<Tagged>();
    // With two matches on the object, the single lookup returns the one added first; the list
    // search returns both in the order of adding.
    EXPECT_EQ(SceneObjectUtils::GetInterfaceComponent<Marker>(o), &t1);
    EXPECT_EQ(SceneObjectUtils::FindComponentsOfBaseTypeInObject<Marker>(o),
              (std::vector<Marker*>{&t1, &t2}));
    // One entry per behaviour of the object; the engine's own components count for none.
    o.addComponent<engine::Camera>();
    o.addComponent<engine::AudioSource>();
    // The object has two behaviours, t1 and t2, and each contributes the object's first Marker, so
    // t1 appears twice and t2 not at all.
    EXPECT_EQ(SceneObjectUtils::FindObjectsOfInterface<Marker>(e),
              (std::vector<Marker*>{&t1, &t1}));
    engine::Object& camera = e.createObject("Camera");
    camera.addComponent<engine::Camera>();
    camera.addComponent<engine::AudioSource>();
    Tagged& t3 = camera.addComponent<Tagged>();
    EXPECT_EQ(SceneObjectUtils::FindObjectsOfInterface<Marker>(e),
              (std::vector<Marker*>{&t1, &t1, &t3}));
    camera.setActive(false);

    engine::Object& other = e.createObject("Other");
    // Pairs a live component with a null entry, which the call has to tolerate.
    std::vector<engine::Ref<Tagged>> arr{&other.addComponent<Tagged>(), nullptr};
    engine::Ref<engine::Object> otherRef(&other);
    // Takes component references but destroys the objects that own them: otherRef is null after
    // the step. The array itself is emptied at once.
    SceneObjectUtils::DestroyAndNullifyArray(arr);
    EXPECT_TRUE(arr.empty());
    e.step();
    EXPECT_EQ(otherRef, nullptr);
}

}  // namespace
