// ScrollRect: content clamped to the viewport, drags by touch and mouse that never click,
// taps within the threshold that do, inertia, the wheel, and clipping of drawing and hits.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test_support.h"

namespace {

using engine::Object;
using engine::TouchPhase;
using engine::UIRect;

// A 1000 x 1000 viewport at (0, 400) (screen pixels = canvas units) over a grid of 2 x 3
// cells of 500 x 500: 1500 high, so it scrolls by up to 500.
class ScrollRectTest : public ::testing::Test {
protected:
    ScrollRectTest() {
        viewport = &scene.box("View", {0, 400}, {1000, 1000});
        viewport->addComponent<engine::Image>().color = {0, 0, 0, 0};  // catches presses
        scroll = &viewport->addComponent<engine::ScrollRect>();
        content = &scene.box("Content", {0, 0}, {0, 0}, viewport);
        auto& rt = *content->getComponent<engine::RectTransform>();
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        auto& grid = content->addComponent<engine::GridLayout>();
        grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
        grid.constraintCount = 2;
        grid.cellFit = engine::GridLayout::CellFit::FitWidth;
        content->addComponent<engine::ContentSizeFitter>().verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 6; ++i) {
            Object& cell = scene.box("Cell" + std::to_string(i), {0, 0}, {1, 1}, content);
            cell.addComponent<engine::Image>();
            cell.addComponent<engine::Button>().addListener([this, i] { clicks.push_back(i); });
        }
        scene.engine.step();
    }

    float offset() const { return scroll->scrollOffset().y; }
    void frame() { scene.engine.step(); }
    // One finger: down at `from`, then `moves` frames towards `to`, up at `to`.
    void touchDrag(glm::vec2 from, glm::vec2 to, int moves) {
        scene.input->injectTouch(0, TouchPhase::Began, from);
        frame();
        for (int i = 1; i <= moves; ++i) {
            scene.input->injectTouch(0, TouchPhase::Moved,
                                     from + (to - from) * (float(i) / float(moves)));
            frame();
        }
        scene.input->injectTouch(0, TouchPhase::Ended, to);
        frame();
    }

    uitest::UIScene scene;
    Object* viewport = nullptr;
    Object* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    std::vector<int> clicks;
};

TEST_F(ScrollRectTest, ContentIsSizedByItsGridAndClampedToTheViewport) {
    EXPECT_EQ(content->getComponent<engine::RectTransform>()->canvasRect(),
              (UIRect{{0, -100}, {1000, 1500}}));
    EXPECT_EQ(scroll->maxScrollOffset(), glm::vec2(0, 500));
    scroll->setScrollOffset({0, 9000});
    EXPECT_FLOAT_EQ(offset(), 500);
    // The grid loses a row: what is left of the scroll range shrinks with it.
    content->child(5)->setActive(false);
    content->child(4)->setActive(false);
    frame();
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_EQ(scroll->maxScrollOffset(), glm::vec2(0, 0));
}

TEST_F(ScrollRectTest, TapsClickAndDragsScrollWithoutClicking) {
    struct Case {
        const char* what;
        glm::vec2 to;  // from the centre of cell 0 at (250, 1150)
        int moves;
        std::vector<int> clicks;
        float offset;
    };
    const Case cases[] = {
        {"still", {250, 1150}, 0, {0}, 0},
        {"a wobble within the threshold", {256, 1157}, 3, {0}, 0},
        {"up by 300: the content follows, no click", {250, 1450}, 6, {}, 300},
        {"out and back: still a drag", {250, 1150}, 1, {}, 0},
        {"sideways on a vertical view: no scroll, no click", {450, 1150}, 4, {}, 0},
    };
    scroll->inertia = false;  // the offsets where the pointer let go
    for (const Case& c : cases) {
        scroll->setScrollOffset({0, 0});
        clicks.clear();
        if (c.moves == 1) {  // out and back
            scene.input->injectTouch(0, TouchPhase::Began, {250, 1150});
            frame();
            scene.input->injectTouch(0, TouchPhase::Moved, {250, 1250});
            frame();
            scene.input->injectTouch(0, TouchPhase::Moved, c.to);
            frame();
            scene.input->injectTouch(0, TouchPhase::Ended, c.to);
            frame();
        } else {
            touchDrag({250, 1150}, c.to, c.moves);
        }
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_NEAR(offset(), c.offset, 1e-3f) << c.what;
        EXPECT_FALSE(content->child(0)->getComponent<engine::Button>()->isPressed()) << c.what;
    }
}

TEST_F(ScrollRectTest, MouseDragCarriesOnWithInertiaUntilItStopsAtTheEnd) {
    scene.input->injectMouseButton(0, true, {250, 1150});
    frame();
    for (int i = 1; i <= 5; ++i) {
        scene.input->injectMouseMove({250, 1150 + 20.0f * i});
        frame();
    }
    scene.input->injectMouseButton(0, false, {250, 1250});
    frame();
    EXPECT_TRUE(clicks.empty());
    const float released = offset();
    EXPECT_GE(released, 100);
    EXPECT_GT(scroll->velocity().y, 100);  // about 20 px a frame = 1200 px/s, smoothed
    frame();
    EXPECT_GT(offset(), released);                         // carried on
    EXPECT_EQ(scene.engine.secondsUntilNextFrame(), 0.0);  // and keeps the loop awake
    for (int i = 0; i < 600 && scroll->velocity() != glm::vec2(0); ++i) frame();
    EXPECT_EQ(scroll->velocity(), glm::vec2(0));
    EXPECT_GT(scene.engine.secondsUntilNextFrame(), 0.0);  // at rest the loop may sleep
    EXPECT_LE(offset(), 500);
    const float rest = offset();
    frame();
    EXPECT_EQ(offset(), rest);
}

TEST_F(ScrollRectTest, WheelScrollsTheViewUnderThePointer) {
    scene.input->injectMouseMove({500, 900});
    scene.input->injectWheel(-2);  // towards the user: shows what is below
    frame();
    EXPECT_FLOAT_EQ(offset(), 120);
    scene.input->injectWheel(5);
    frame();
    EXPECT_FLOAT_EQ(offset(), 0);
    scene.input->injectMouseMove({500, 200});  // below the viewport
    scene.input->injectWheel(-2);
    frame();
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(ScrollRectTest, ClipsHitsDrawingAndReportedRects) {
    // Cell 4 (row 3) lies at y 400 - 500 ... 400: below the viewport, though on screen.
    EXPECT_EQ(engine::UIPointerEvents::buttonAt(*scene.ui, {250, 300}), nullptr);
    UIRect visible;
    ASSERT_TRUE(scene.ui->visibleScreenRect(*content->child(4), visible));
    EXPECT_EQ(visible.size, glm::vec2(0, 0));
    // Scrolled by 250: half of row 3 shows, half of row 1 is cut off at the top.
    scroll->setScrollOffset({0, 250});
    frame();
    ASSERT_TRUE(scene.ui->visibleScreenRect(*content->child(4), visible));
    EXPECT_EQ(visible, (UIRect{{0, 400}, {500, 250}}));
    ASSERT_TRUE(scene.ui->visibleScreenRect(*content->child(0), visible));
    EXPECT_EQ(visible, (UIRect{{0, 1150}, {500, 250}}));
    EXPECT_NE(engine::UIPointerEvents::buttonAt(*scene.ui, {250, 450}), nullptr);
    EXPECT_EQ(engine::UIPointerEvents::buttonAt(*scene.ui, {250, 1450}), nullptr);  // cut off

    uitest::FakeRenderDevice device({1080, 1920});
    scene.ui->drawOverlay(scene.engine, device);
    // The viewport's own image, then the cells: 2 rows of 2 cut to the viewport.
    ASSERT_EQ(device.draws.size(), 1u + 6u);
    for (size_t i = 1; i < device.draws.size(); ++i) {
        const uitest::DrawCall& d = device.draws[i];
        EXPECT_GE(d.top(), 1920 - 1400) << "draw " << i;  // y down: the viewport's top
        EXPECT_LE(d.bottom(), 1920 - 400) << "draw " << i;
    }
    // Cell 0 keeps its lower half, with the texture's lower half.
    const uitest::DrawCall& cell0 = device.draws[1];
    EXPECT_FLOAT_EQ(cell0.bottom() - cell0.top(), 250);
    EXPECT_FLOAT_EQ(cell0.vertices[0].uv.y, 0.5f);
}

}  // namespace
