// The main menu in a live engine, built from a small scene file: the cycle buttons and their
// labels, the thumbnail grid, the loading panel and the scene switch, the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/json_scene_source.h"
#include "engine/assets/test_assets.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_test_support.h"
#include "src/menu/gui_menu.h"
#include "tests/src/menu/menu_test_support.h"

namespace {

// Runs the main menu from a scene written as JSON text and checks what a player would see: labels,
// thumbnails, the loading panel and the scene change. The fixture writes the scene and picture
// files, openMenu loads the menu and runs one frame, and the tests then click buttons by path and
// read the objects back. The selection is static and outlives a scene, so it is reset around each
// test. Object names in the JSON must match the paths used by the helpers; each button's text, for
// instance, is looked up under a child called Label.
std::string button(const std::string& name) {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "RectTransform" },
        { "type": "Image" }, { "type": "Button" } ],
        "children": [ { "name": "Label", "components": [ { "type": "RectTransform" },
        { "type": "Text", "text": "?" } ] } ] })";
}

// References name an object by its path, and a component on it after the "#"; the panel is
// referenced as a plain object. The grid holds one model button that the menu copies for each
// picture. The model and the panel are active in this text, so finding them hidden later shows
// that the menu did it.
const std::string kMenuScene = R"({ "objects": [
  { "name": "Menu", "components": [ { "type": "GUIMenu",
      "btnTheme": { "ref": "Canvas/Theme#Button" },
      "btnPuzzleType": { "ref": "Canvas/Type#Button" },
      "btnDifficulty": { "ref": "Canvas/Difficulty#Button" },
      "thumbnailsGridLayout": { "ref": "Canvas/Grid#GridLayout" },
      "btnThumbnailStub": { "ref": "Canvas/Grid/Model#Button" },
      "panelLoading": { "ref": "Canvas/Panel" },
      "txtLoadingProgress": { "ref": "Canvas/Panel/Progress#Text" } } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [ )" +
                               button("Theme") + "," + button("Type") + "," + button("Difficulty") +
                               R"(,
    { "name": "Grid", "components": [ { "type": "RectTransform", "sizeDelta": [900, 900] },
        { "type": "GridLayout", "cellSize": [100, 150] } ],
      "children": [ { "name": "Model", "components": [ { "type": "RectTransform" },
        { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "Panel", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Image" } ],
      "children": [ { "name": "Progress", "components": [ { "type": "RectTransform" },
        { "type": "Text", "text": "" } ] } ] } ] } ] })";

// The base class provides the engine, the asset store and the temporary asset files; this class
// adds input, UI and a fake render device.
class GUIMenuTest : public testing::Test, protected menutest::EngineWithSettings {
protected:
    GUIMenuTest() {
        engine::registerEngineTypes(engine::TypeRegistry::shared());
        assets_test::registerFakeMedia(*store);
        input = &e.addSubsystem(std::make_unique<engine::Input>());
        ui = &e.addSubsystem(std::make_unique<engine::UISystem>());
        ui->setScreenSize({1080, 1920});
        ui->setDefaultFont(uitest::fakeFontAsset());
        render = &e.addSubsystem(std::make_unique<engine::RenderSystem>(e, device));
        render->addOverlay(*ui);
        e.setSceneSource(std::make_unique<engine::JsonSceneSource>(files, store));
        assets.write("scenes/Menu.json", kMenuScene);
        // The rotate puzzle is the one puzzle scene that exists here. Choosing the swap puzzle
        // therefore makes the load fail, which one test relies on.
        assets.write("scenes/GameRotateTiles.json", R"({ "objects": [ { "name": "Board" } ] })");
        // Written out of order, and with a "10" that plain text sorting would put before "2", so
        // the grid order cannot come out right by accident.
        for (const char* name : {"10", "2", "1", "3"})
            assets.write(std::string("resources/Portraits/Thumbnails/") + name + ".png",
                         "fake 64 64");
        // Clears what an earlier test may have selected. The destructor does the same for the
        // tests that follow.
        PuzzleSelection::ResetForTests();
        // A value other than 1, so that a test can see the menu set the time scale back to normal
        // when a puzzle is started.
        e.time().timeScale = 0.25f;
    }
    ~GUIMenuTest() override { PuzzleSelection::ResetForTests(); }

    void openMenu() {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(e.loadSceneNow("Menu"));
        e.step();
    }
    std::string label(const std::string& buttonName) {
        engine::Object* o = e.find("Canvas/" + buttonName + "/Label");
        return o ? o->getComponent<engine::Text>()->text : "(no label)";
    }
    // Calls the button directly, without a pointer or a hit test, so layout and covering panels
    // play no part.
    void click(const std::string& path) {
        engine::Object* o = e.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<engine::Button>()->click();
    }
    // The thumbnail buttons in grid order: the names of their pictures (active ones only).
    std::vector<std::string> thumbnails() {
        // Skips the hidden model by its name, and copies already marked for destruction, which can
        // still be among the children until they are removed.
        std::vector<std::string> out;
        for (const auto& child : e.find("Canvas/Grid")->children())
            if (child->name() == "Model(Clone)" && !child->destroyRequested() &&
                child->activeSelf())
                out.push_back(child->getComponent<engine::Image>()->sprite->name());
        return out;
    }
    bool active(const std::string& path) { return e.find(path)->activeSelf(); }

    uitest::FakeRenderDevice device{{1080, 1920}};
    engine::Input* input = nullptr;
    engine::UISystem* ui = nullptr;
    engine::RenderSystem* render = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(GUIMenuTest, CreationShowsTheSelectionAndOneThumbnailPerPictureInNaturalOrder) {
    openMenu();
    EXPECT_EQ(label("Theme"), "Portraits");
    EXPECT_EQ(label("Type"), "Rotate tiles");
    EXPECT_EQ(label("Difficulty"), "Pieces: 2 x 2");
    // Sorted as text the order would be 1, 10, 2, 3.
    EXPECT_EQ(thumbnails(), (Names{"1", "2", "3", "10"}));
    EXPECT_FALSE(active("Canvas/Grid/Model"));
    EXPECT_FALSE(active("Canvas/Panel"));
    EXPECT_EQ(GUIMenu::selectedTheme.name, "Portraits");
    EXPECT_EQ(GUIMenu::selectedTheme.tableSizes.size(), 5u);
    // The first size is 2 x 2, an aspect of 1, so the authored 100 x 150 becomes 150 x 150.
    EXPECT_EQ(e.find("Canvas/Grid")->getComponent<engine::GridLayout>()->cellSize,
              glm::vec2(150, 150))
        << "cells take the first table size's aspect at the authored cell height";
}

TEST_F(GUIMenuTest, ThumbnailsAlreadyInTheStoreAreShownWithoutDecodingThemAgain) {
    // As a window's early decoding leaves them: only the store holds them.
    engine::ImageData early;
    // 32 pixels instead of the files' 64, so the width alone tells which source a thumbnail came
    // from. The pixel buffer needs four bytes per pixel.
    early.width = early.height = 32;
    early.rgba.assign(32 * 32 * 4, 200);
    // The key is the resource path without its extension. It has to match the one the menu asks
    // for, or the file would be decoded after all.
    ASSERT_TRUE(store->adopt<engine::Texture>("Portraits/Thumbnails/2",
                                              std::make_shared<engine::Texture>(early)));
    openMenu();
    EXPECT_EQ(thumbnails(), (Names{"1", "2", "3", "10"}));
    const auto shown = [&](const std::string& name) -> const engine::Texture* {
        for (const auto& c : e.find("Canvas/Grid")->children())
            if (c->name() == "Model(Clone)" && c->activeSelf())
                if (const auto& s = c->getComponent<engine::Image>()->sprite; s->name() == name)
                    return s->texture().get();
        return nullptr;
    };
    ASSERT_NE(shown("2"), nullptr);
    EXPECT_EQ(shown("2")->width(), 32) << "the cached picture, not its 64 x 64 file";
    EXPECT_EQ(shown("3")->width(), 64);

    // Back from a puzzle: the same textures again, none decoded anew.
    const std::uint64_t before = shown("3")->serial();
    ASSERT_TRUE(e.loadSceneNow("GameRotateTiles"));
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    ASSERT_NE(shown("3"), nullptr);
    // The serial was copied before the scene changed, so no pointer from the old scene is used.
    // Comparing addresses could also mislead, as a new texture may land where an old one was.
    EXPECT_EQ(shown("3")->serial(), before);
    EXPECT_EQ(shown("2")->width(), 32);
}

// The menu opens on index 0, 2 x 2, so the first click shows 3 x 3 and the fifth comes back to the
// start.
TEST_F(GUIMenuTest, DifficultyCyclesThroughTheFiveSizesAndWraps) {
    openMenu();
    const Names expected = {"Pieces: 3 x 3", "Pieces: 4 x 4", "Pieces: 5 x 5", "Pieces: 6 x 6",
                            "Pieces: 2 x 2"};
    Names seen;
    for (size_t i = 0; i < expected.size(); ++i) {
        click("Canvas/Difficulty");
        seen.push_back(label("Difficulty"));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(GUIMenu::difficulty, 0);
}

TEST_F(GUIMenuTest, ThemeCycleReselectsTheOnlyThemeAndRebuildsTheThumbnails) {
    openMenu();
    std::vector<engine::Object*> before;
    // These pointers are kept for comparison only. The objects may be gone after the click, so
    // they must not be dereferenced.
    for (const auto& c : e.find("Canvas/Grid")->children()) before.push_back(c.get());
    click("Canvas/Theme");
    // Gives the engine a frame to remove the old copies. The loop below does not filter out
    // objects waiting for destruction and would otherwise meet them.
    e.step();
    EXPECT_EQ(label("Theme"), "Portraits");
    EXPECT_EQ(thumbnails(), (Names{"1", "2", "3", "10"}));
    for (const auto& c : e.find("Canvas/Grid")->children())
        if (c->name() == "Model(Clone)") {
            EXPECT_EQ(std::count(before.begin(), before.end(), c.get()), 0) << "made anew";
        }
}

TEST_F(GUIMenuTest, AThemeWithoutThumbnailsLeavesOnlyTheHiddenModel) {
    // Has to happen before the menu opens, because the thumbnails are built during creation.
    std::filesystem::remove_all(assets.root() / "resources/Portraits");
    engine::LogCapture log;
    openMenu();
    EXPECT_TRUE(thumbnails().empty());
    EXPECT_FALSE(active("Canvas/Grid/Model"));
    // A theme without pictures is a normal case, not an error.
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

TEST_F(GUIMenuTest, AKeptDifficultyOutsideTheTableIsClampedToTheLastSize) {
    GUIMenu::difficulty = 9;
    openMenu();
    // Five sizes give indices 0 to 4, so 9 becomes 4. The stored value itself is corrected, not
    // just the label.
    EXPECT_EQ(GUIMenu::difficulty, 4);
    EXPECT_EQ(label("Difficulty"), "Pieces: 6 x 6");
}

TEST_F(GUIMenuTest, ThumbnailLoadsTheTypesSceneWithTheLoadingPanelDrawnFirst) {
    openMenu();
    // Moves away from the default size, so the check after the return can tell a kept selection
    // from a reset one.
    click("Canvas/Difficulty");
    e.step();
    // Forgets the texts drawn so far, so the count below covers just the frame that follows the
    // thumbnail click.
    device.renderedTexts.clear();
    const auto drawnBefore = render->framesDrawn();
    // Copies come after the model in the grid, so the last child is the last picture, "10".
    e.find("Canvas/Grid")->children().back()->getComponent<engine::Button>()->click();
    EXPECT_EQ(GUIMenu::selectedPictureName, "10");
    EXPECT_EQ(e.time().timeScale, 1.0f);
    EXPECT_TRUE(active("Canvas/Panel"));
    EXPECT_EQ(e.find("Canvas/Panel/Progress")->getComponent<engine::Text>()->text, "Loading\u2026");
    EXPECT_EQ(e.sceneName(), "Menu") << "the scene changes at the end of the frame";
    // This one step first draws the menu with its panel and then changes the scene. If the order
    // were reversed, the player would never see the loading text.
    e.step();
    EXPECT_EQ(e.sceneName(), "GameRotateTiles");
    EXPECT_EQ(render->framesDrawn(), drawnBefore + 1);
    EXPECT_EQ(std::count(device.renderedTexts.begin(), device.renderedTexts.end(), "Loading\u2026"),
              1)
        << "the frame before the switch shows the loading panel";

    // Back in the menu: the same selection, a fresh grid.
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    // The menu object is new, but the static selection still holds the size chosen before the
    // puzzle.
    EXPECT_EQ(label("Difficulty"), "Pieces: 3 x 3");
    EXPECT_EQ(label("Type"), "Rotate tiles");
    EXPECT_FALSE(active("Canvas/Panel"));
    EXPECT_EQ(thumbnails().size(), 4u);
}

TEST_F(GUIMenuTest, PuzzleTypeAlternatesAndAFailedLoadTakesThePanelDownAgain) {
    openMenu();
    click("Canvas/Type");
    EXPECT_EQ(label("Type"), "Swap tiles");
    click("Canvas/Type");
    EXPECT_EQ(label("Type"), "Rotate tiles");
    // The third click leaves the type on the swap puzzle, whose scene the fixture did not write.
    click("Canvas/Type");

    engine::LogCapture log;
    e.find("Canvas/Grid")->children().back()->getComponent<engine::Button>()->click();
    e.step();  // this test's assets have no GameSwapTiles
    // The load is tried once and not repeated in later frames.
    EXPECT_EQ(log.count("scene \"GameSwapTiles\" could not be loaded"), 1);
    EXPECT_EQ(e.sceneName(), "Menu");
    EXPECT_TRUE(active("Canvas/Panel")) << "up for the frame that asked";
    // The failure comes at the end of the previous step, so the menu can react to it in this one
    // at the earliest.
    e.step();
    EXPECT_FALSE(active("Canvas/Panel")) << "the menu stays usable";
}

TEST_F(GUIMenuTest, EscapeQuitsFromTheMenu) {
    openMenu();
    e.step();
    // The quit flag is global, not part of the engine object. Checking it first makes sure that
    // the key press is what sets it.
    EXPECT_FALSE(engine::app::quitRequested());
    input->injectKey(engine::Key::Escape, true);
    e.step();
    EXPECT_TRUE(engine::app::quitRequested());
}

TEST_F(GUIMenuTest, UnsetFieldsAreSkipped) {
    // Replaces the scene the fixture wrote, so this has to come before openMenu. The menu stands
    // alone, without canvas, buttons, grid or panel.
    assets.write(
        "scenes/Menu.json",
        R"({ "objects": [ { "name": "Menu", "components": [ { "type": "GUIMenu" } ] } ] })");
    engine::LogCapture log;
    openMenu();
    e.step();
    EXPECT_EQ(GUIMenu::selectedTheme.name, "Portraits") << "the selection is still written";
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty())
        << "no validation: the menu takes the creation call itself";
}

}  // namespace
