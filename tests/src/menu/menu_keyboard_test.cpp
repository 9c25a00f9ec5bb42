// Keyboard play of the authored scene "Menu" in a headless runtime: walking the focus down
// the thumbnails scrolls each focused thumbnail into the view, and back up again.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "src/menu/menu_keyboard.h"
#include "src/menu/puzzle_selection.h"
#include "tests/src/menu/menu_test_support.h"
#include "tests/support/headless_runtime.h"

namespace {

// Walks the keyboard focus through the thumbnails of the real "Menu" scene and checks that
// scrolling follows it. The fixture registers the engine and menu types, which must happen before
// the scene loads; the test then starts the runtime itself and moves the focus with press(). After
// each move focusedShowsWhole compares the focused button's full rect with the part its enclosing
// views leave visible.
class MenuKeyboardTest : public testing::Test, protected menutest::CleanAppState {
protected:
    MenuKeyboardTest() {
        engine::registerEngineTypes(engine::TypeRegistry::shared());
        RegisterMenuTypes(engine::TypeRegistry::shared());
        PuzzleSelection::ResetForTests();
    }
    ~MenuKeyboardTest() override {
        // The runtime goes first, so the scene's objects are gone before the process-wide
        // selection is cleared and before the base class resets the platform and settings.
        runtime.reset();
        PuzzleSelection::ResetForTests();
    }
    engine::Engine& engine() { return runtime->engine(); }
    // Down and up each get a frame of their own, so the key is released again before the next
    // press.
    void press(engine::Key key) {
        engine().subsystem<engine::Input>()->injectKey(key, true);
        engine().step();
        engine().subsystem<engine::Input>()->injectKey(key, false);
        engine().step();
    }
    // The focused button's rect shows whole inside the views above it.
    testing::AssertionResult focusedShowsWhole(const MenuKeyboard& keys) {
        const engine::Button* b = keys.Focused();
        if (!b) return testing::AssertionFailure() << "nothing focused";
        engine::UIRect visible;
        engine().subsystem<engine::UISystem>()->visibleScreenRect(b->object(), visible);
        const engine::UIRect whole = b->object().getComponent<engine::RectTransform>()->screenRect();
        // Clipping by a view makes the visible rect smaller, so equal sizes mean nothing is cut
        // off. Half a pixel of difference is allowed for rounding.
        if (std::abs(visible.size.x - whole.size.x) < 0.5f &&
            std::abs(visible.size.y - whole.size.y) < 0.5f)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << b->object().path() << " shows " << visible.size.x << " x " << visible.size.y
               << " of " << whole.size.x << " x " << whole.size.y;
    }

    std::unique_ptr<engine::SdlRuntime> runtime;
};

TEST_F(MenuKeyboardTest, TheFocusedThumbnailIsScrolledIntoView) {
    std::string error;
    runtime = test_support::StartHeadless({540, 720}, error, PT_ASSETS_DIR);
    ASSERT_NE(runtime, nullptr) << error;
    ASSERT_TRUE(engine().loadSceneNow("Menu"));
    auto* view = engine().find("Canvas/Safe/ThumbnailsView")->getComponent<engine::ScrollRect>();
    ASSERT_NE(view, nullptr);
    // The scroll range may take some frames to appear; the limit of 300 keeps a broken layout from
    // hanging the test.
    for (int i = 0; i < 300 && view->maxScrollOffset().y <= 0; ++i) engine().step();
    ASSERT_GT(view->maxScrollOffset().y, 0) << "the thumbnails must overflow their view";
    auto* keys = engine().find("Menu")->getComponent<MenuKeyboard>();
    ASSERT_NE(keys, nullptr);

    // Down until the focus stops moving: the last row of thumbnails.
    press(engine::Key::Down);
    const engine::Button* last = nullptr;
    int thumbnails = 0;
    // Ends when a press leaves the focus where it was. `last` starts as null, so the loop is
    // entered once the first press has focused something.
    for (int i = 0; i < 60 && keys->Focused() != last; ++i) {
        last = keys->Focused();
        press(engine::Key::Down);
        // Buttons passed on the way to the thumbnails aren't checked for visibility.
        if (keys->Focused()->object().name() != "ThumbnailButton(Clone)") continue;
        ++thumbnails;
        EXPECT_TRUE(focusedShowsWhole(*keys)) << "down, step " << i;
    }
    // Guards against a walk that never reaches the thumbnails and so checks nothing. The final
    // press, which doesn't move the focus, is counted too.
    EXPECT_GT(thumbnails, 2);
    EXPECT_FLOAT_EQ(view->scrollOffset().y, view->maxScrollOffset().y);
    // And up again to the top row.
    for (int i = 0; i < 60 && view->scrollOffset().y > 0; ++i) {
        press(engine::Key::Up);
        EXPECT_TRUE(focusedShowsWhole(*keys)) << "up, step " << i;
    }
    EXPECT_FLOAT_EQ(view->scrollOffset().y, 0);
}

}  // namespace
