// The authored scene "Menu" in a headless runtime: it loads cleanly with every field of the
// menu set, shows one thumbnail per picture of the theme, and on portrait phone screens
// every button sits on the screen, clear of the others and of the banner advert; keyboard
// focus scrolls the thumbnails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_runtime.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "src/menu/gui_menu.h"
#include "src/menu/menu_keyboard.h"
#include "tests/src/menu/menu_test_support.h"
#include "tests/support/headless_runtime.h"

namespace {

// Loads the real "Menu" scene in a headless runtime and checks its errors, its thumbnails, its
// button layout and its scrolling by keyboard. Each test calls start() with a screen size, steps
// frames so that the layout settles, and then inspects the live objects. The layout test takes its
// size from the suite's parameter; the TEST_F tests share the fixture but have no parameter, so
// they must not call GetParam.
class MenuSceneTest : public testing::TestWithParam<glm::ivec2>, protected menutest::CleanAppState {
protected:
    MenuSceneTest() {
        engine::registerEngineTypes(engine::TypeRegistry::shared());
        RegisterMenuTypes(engine::TypeRegistry::shared());
        PuzzleSelection::ResetForTests();
    }
    ~MenuSceneTest() override {
        // Destroys the scene while the process-wide state it may still use is intact; the
        // selection, and then the base class's state, are reset afterwards.
        runtime.reset();
        PuzzleSelection::ResetForTests();
    }
    bool start(glm::ivec2 size) {
        std::string error;
        runtime = test_support::StartHeadless(size, error, PT_ASSETS_DIR);
        // ASSERT macros can't be used in a function that returns a value, so a failed start is
        // recorded here and returned as false. Callers wrap the call in ASSERT_TRUE to stop before
        // they touch a null runtime.
        EXPECT_NE(runtime, nullptr) << error;
        return runtime && runtime->engine().loadSceneNow("Menu");
    }
    std::vector<engine::Button*> activeButtons() {
        std::vector<engine::Button*> out;
        runtime->engine().forEachObject([&](engine::Object& o) {
            // activeInHierarchy also leaves out buttons that are active themselves but sit under
            // an inactive parent.
            if (auto* b = o.getComponent<engine::Button>(); b && o.activeInHierarchy())
                out.push_back(b);
        });
        return out;
    }

    std::unique_ptr<engine::SdlRuntime> runtime;
};

TEST_F(MenuSceneTest, LoadsCleanlyWithEveryMenuFieldSetAndAThumbnailPerPicture) {
    // Created before the start, so that errors logged while the scene loads are caught as well.
    engine::LogCapture log;
    ASSERT_TRUE(start({540, 960}));
    for (int i = 0; i < 90; ++i) runtime->engine().step();
    // Comparing with an empty list instead of checking a count prints the offending messages on
    // failure.
    EXPECT_EQ(log.texts(engine::LogLevel::Error), std::vector<std::string>{});

    auto* menu = runtime->engine().find("Menu")->getComponent<GUIMenu>();
    ASSERT_NE(menu, nullptr);
    menu->InitCheckedComponent();  // validates the fields set in the scene
    EXPECT_EQ(log.texts(engine::LogLevel::Error), std::vector<std::string>{});

    size_t pictures = 0;
    // Counting the files on disk lets pictures be added without touching the test. Only .png files
    // directly in this folder count, and each adds 1 through the bool.
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(PT_ASSETS_DIR) /
                                                             "resources/Portraits/Pictures"))
        pictures += f.path().extension() == ".png";
    // Without this, an empty folder and an empty thumbnail list would agree at 0 and pass.
    EXPECT_GT(pictures, 0u);
    EXPECT_EQ(runtime->engine().find("Canvas/Safe/ThumbnailsView/Thumbnails")->childCount(), pictures)
        << "one thumbnail button per picture";
}

TEST_P(MenuSceneTest, EveryButtonIsOnScreenClearOfTheOthersAndOfTheBanner) {
    const glm::ivec2 size = GetParam();
    // Must come before the start, since the link buttons choose their visibility for the platform
    // in force when they are created.
    engine::app::setPlatform(engine::RuntimePlatform::Android);  // every link button shown
    ASSERT_TRUE(start(size));
    runtime->engine().step();
    const engine::PixelRect banner = engine::SimulatedAdsSdk::bannerRect(size, 1);
    // The banner rect measures y downwards and the UI rects measure it upwards. If banner.y were
    // 860 on a screen 960 high, the banner's top edge would be at 100 in UI coordinates, and each
    // button would have to stay at or above that.
    const float bannerTop = float(size.y) - banner.y;  // y up
    const std::vector<engine::Button*> buttons = activeButtons();
    EXPECT_GT(buttons.size(), 3u + 7u) << "the cycle, link and app buttons and the thumbnails";
    for (size_t i = 0; i < buttons.size(); ++i) {
        const engine::UIRect r =
            buttons[i]->object().getComponent<engine::RectTransform>()->screenRect();
        const std::string name = buttons[i]->object().path();
        EXPECT_GE(r.min.x, 0) << name;
        EXPECT_LE(r.max().x, float(size.x)) << name;
        EXPECT_LE(r.max().y, float(size.y)) << name;
        EXPECT_GE(r.min.y, bannerTop) << name << " reaches into the banner";
        // Starting at i + 1 compares each pair once and never a button with itself.
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const engine::UIRect q =
                buttons[j]->object().getComponent<engine::RectTransform>()->screenRect();
            // Two rects are apart if one ends before the other begins on at least one axis.
            // Touching edges are allowed: x from 0 to 100 next to x from 100 to 200 passes.
            const bool apart = r.max().x <= q.min.x || q.max().x <= r.min.x ||
                               r.max().y <= q.min.y || q.max().y <= r.min.y;
            EXPECT_TRUE(apart) << name << " overlaps " << buttons[j]->object().path();
        }
    }
}

TEST_F(MenuSceneTest, KeyboardFocusScrollsTheFocusedThumbnailIntoView) {
    ASSERT_TRUE(start({540, 720}));  // short: the thumbnails overflow their view
    engine::Engine& e = runtime->engine();
    auto* view = e.find("Canvas/Safe/ThumbnailsView")->getComponent<engine::ScrollRect>();
    ASSERT_NE(view, nullptr);
    // Waits for the layout to produce a scroll range, for at most 300 frames.
    for (int i = 0; i < 300 && view->maxScrollOffset().y <= 0; ++i) e.step();
    ASSERT_GT(view->maxScrollOffset().y, 0) << "the thumbnails must overflow their view";
    auto* keys = e.find("Menu")->getComponent<MenuKeyboard>();
    ASSERT_NE(keys, nullptr);
    const auto press = [&](engine::Key key) {
        e.subsystem<engine::Input>()->injectKey(key, true);
        // The frame between the two injections lets the engine see the key held before it goes up
        // again.
        e.step();
        e.subsystem<engine::Input>()->injectKey(key, false);
        e.step();
    };
    // The focused button shows whole inside the views above it.
    const auto showsWhole = [&]() -> testing::AssertionResult {
        const engine::Button* b = keys->Focused();
        if (!b) return testing::AssertionFailure() << "nothing focused";
        engine::UIRect visible;
        e.subsystem<engine::UISystem>()->visibleScreenRect(b->object(), visible);
        // The unclipped rect is the yardstick: a thumbnail partly scrolled out has a smaller
        // visible rect than this.
        const engine::UIRect whole = b->object().getComponent<engine::RectTransform>()->screenRect();
        if (std::abs(visible.size.x - whole.size.x) < 0.5f &&
            std::abs(visible.size.y - whole.size.y) < 0.5f)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << b->object().path() << " shows " << visible.size.x << " x " << visible.size.y
               << " of " << whole.size.x << " x " << whole.size.y;
    };

    // Down until the focus stops moving: the last row of thumbnails.
    press(engine::Key::Down);
    const engine::Button* last = nullptr;
    int thumbnails = 0;
    // Stops once Down no longer moves the focus. The limit of 60 ends the walk if the focus wraps
    // round instead of stopping.
    for (int i = 0; i < 60 && keys->Focused() != last; ++i) {
        last = keys->Focused();
        press(engine::Key::Down);
        if (keys->Focused()->object().name() != "ThumbnailButton(Clone)") continue;
        ++thumbnails;
        EXPECT_TRUE(showsWhole()) << "down, step " << i;
    }
    // The visibility check sits behind the name filter, so this count proves that it really ran.
    EXPECT_GT(thumbnails, 2);
    EXPECT_FLOAT_EQ(view->scrollOffset().y, view->maxScrollOffset().y);
    // And up again to the top row.
    for (int i = 0; i < 60 && view->scrollOffset().y > 0; ++i) {
        press(engine::Key::Up);
        EXPECT_TRUE(showsWhole()) << "up, step " << i;
    }
    EXPECT_FLOAT_EQ(view->scrollOffset().y, 0);
}

// Applies to the TEST_P test only. The sizes cover two screen shapes at two resolutions each: 540
// x 960 and 1080 x 1920 are 9:16, while 720 x 1600 and 540 x 1200 are the taller 9:20.
INSTANTIATE_TEST_SUITE_P(PortraitPhones, MenuSceneTest,
                         testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920),
                                         glm::ivec2(720, 1600), glm::ivec2(540, 1200)));

}  // namespace
