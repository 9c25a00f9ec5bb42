// The UI overlay: drawing order, image quads (flat, sprite, preserved aspect), drawing into
// a target larger than the screen, and the frame hash.
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace {

using engine::Color;
using engine::Image;
using uitest::FakeRenderDevice;

// Checks what the UI overlay sends to a device and when its hash changes. Tests place images and
// labels on a scene's canvas in units with y up, draw into a fake device, and read back quads in
// pixels with y down; sprite() supplies opaque white textures of a chosen size for them. The hash
// tests draw nothing: they compare the overlay's hash before and after a change. One test builds
// its own engine with a RenderSystem to show that frames are redrawn when the picture changes and
// skipped otherwise.
std::shared_ptr<engine::Sprite> sprite(int texW, int texH, engine::SpriteRect r) {
    engine::ImageData data;
    data.width = texW;
    data.height = texH;
    data.rgba.assign(static_cast<size_t>(texW * texH * 4), 255);
    return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(std::move(data)), r);
}

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() : device({1080, 1920}) {}
    // hashOverlay works on the value passed in, so each call starts from the same 0; otherwise two
    // results could not be compared.
    std::uint64_t hash() {
        std::uint64_t h = 0;
        scene.ui->hashOverlay(scene.engine, h);
        return h;
    }
    void draw() {
        device.draws.clear();
        scene.ui->drawOverlay(scene.engine, device);
    }
    // Position and size are in canvas units counted from the bottom left. The returned component
    // belongs to the scene's object, so the reference lasts no longer than that object.
    Image& image(const std::string& name, glm::vec2 min, glm::vec2 size, Color c,
                 engine::Object* parent = nullptr) {
        auto& img = scene.box(name, min, size, parent).addComponent<Image>();
        img.color = c;
        return img;
    }

    uitest::UIScene scene;
    FakeRenderDevice device;
};

TEST_F(OverlayTest, DrawsCanvasesBySortingOrderThenParentsBeforeChildren) {
    engine::Object& top = scene.engine.createObject("Top");
    top.addComponent<engine::Canvas>().sortingOrder = 1;
    // Created before the other images yet expected last, so drawing in order of creation would
    // fail the test.
    image("OnTop", {0, 0}, {10, 10}, Color(0, 0, 1), &top);
    Image& parent = image("Parent", {0, 0}, {100, 100}, Color(1, 0, 0));
    // The child has to come right after its parent and before the sibling: a subtree is finished
    // before the next one starts.
    image("Child", {0, 0}, {10, 10}, Color(0, 1, 0), &parent.object());
    image("Sibling", {0, 0}, {10, 10}, Color(1, 1, 0));
    draw();
    ASSERT_EQ(device.draws.size(), 4u);
    EXPECT_EQ(device.draws[0].color(), Color(1, 0, 0));
    EXPECT_EQ(device.draws[1].color(), Color(0, 1, 0));
    EXPECT_EQ(device.draws[2].color(), Color(1, 1, 0));
    EXPECT_EQ(device.draws[3].color(), Color(0, 0, 1));
}

TEST_F(OverlayTest, FlatImageIsAnUntexturedQuadInYDownPixels) {
    // The top edge is at 200 + 50 = 250 from the bottom, which is 1920 - 250 = 1670 in device
    // pixels; the right edge is 100 + 300 = 400.
    image("Flat", {100, 200}, {300, 50}, Color(0.2f, 0.4f, 0.6f, 0.8f));
    draw();
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& d = device.draws[0];
    EXPECT_EQ(d.texture, nullptr);
    EXPECT_EQ(d.left(), 100);
    EXPECT_EQ(d.right(), 400);
    EXPECT_EQ(d.top(), 1920 - 250);
    EXPECT_EQ(d.bottom(), 1920 - 200);
}

TEST_F(OverlayTest, SpriteImageMapsTheSpriteRectCountedFromTheBottom) {
    Image& img = image("Pic", {0, 0}, {400, 100}, Color::white());
    // Across, the sprite covers 10 to 50 of 100 texels, so u runs from 0.1 to 0.5. Down, it ends 5
    // texels above the bottom, at row 45 of 50, so v runs from 25 / 50 = 0.5 to 0.9. Vertex 0 is
    // the top left corner and vertex 2 the bottom right.
    img.sprite = sprite(100, 50, {10, 5, 40, 20});
    draw();
    ASSERT_EQ(device.draws.size(), 1u);
    const auto& v = device.draws[0].vertices;
    EXPECT_NE(device.draws[0].texture, nullptr);
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.1f);
    EXPECT_FLOAT_EQ(v[0].uv.y, 0.5f);  // top of the sprite: row 50 - 5 - 20 from the top
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(v[2].uv.y, 0.9f);
    draw();
    EXPECT_EQ(device.texturesCreated, 1);  // the device texture is made once
}

TEST_F(OverlayTest, PreserveAspectFitsTheSpriteAndPlacesItByThePivot) {
    Image& img = image("Pic", {0, 0}, {400, 100}, Color::white());
    // The height is the limit: at 100 high a 2:1 sprite is 200 wide. The 200 px left over are
    // split by the pivot, 0.5 of them on each side, so the quad runs from 100 to 300.
    img.sprite = sprite(40, 20, {0, 0, 40, 20});  // 2:1 in a 4:1 rect
    img.preserveAspect = true;
    auto* rt = img.object().getComponent<engine::RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    // The anchored position is where the pivot sits, so with a centred pivot it has to be half of
    // the 400 x 100 size.
    rt->anchoredPosition = {200, 50};  // keep the rect at (0, 0)-(400, 100)
    draw();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].left(), 100);
    EXPECT_EQ(device.draws[0].right(), 300);
    EXPECT_EQ(device.draws[0].top(), 1820);
    EXPECT_EQ(device.draws[0].bottom(), 1920);
}

TEST_F(OverlayTest, TargetDrawnTwiceAsLargeShowsTheSameLayoutTwiceAsLarge) {
    // A constant-size canvas (no reference resolution): only the device's pixel scale can
    // tell a 2x screenshot from a screen twice as large.
    scene.canvas->referenceResolution = {0, 0};
    image("Flat", {100, 200}, {300, 50}, Color::white());
    auto& text = scene.box("Label", {0, 0}, {400, 100}).addComponent<engine::Text>();
    text.font = uitest::fakeFontAsset();
    text.fontSize = 20;
    text.text = "Hi";
    FakeRenderDevice big({2160, 3840});
    // The UI still lays out for its own screen, and the scale is applied on the way to the device:
    // left 100 becomes 200, right 400 becomes 800, and the top edge 250 above the bottom becomes
    // 500.
    big.setPixelScale(2);
    scene.ui->drawOverlay(scene.engine, big);
    ASSERT_EQ(big.draws.size(), 2u);
    EXPECT_EQ(big.draws[0].left(), 200);
    EXPECT_EQ(big.draws[0].right(), 800);
    EXPECT_EQ(big.draws[0].top(), 3840 - 500);
    // The text is not a stretched 20 px texture, which would look blurred in the larger picture.
    EXPECT_EQ(big.renderedSizes, std::vector<int>({40}));  // rasterised at twice the size
}

TEST_F(OverlayTest, HashIsStableUntilSomethingDrawnChanges) {
    Image& img = image("Flat", {100, 200}, {300, 50}, Color::white());
    auto& text = scene.box("Label", {0, 0}, {400, 100}).addComponent<engine::Text>();
    // The label has no font and would draw nothing, yet its text and size still count in the hash.
    text.text = "A";
    const std::uint64_t h0 = hash();
    EXPECT_EQ(hash(), h0);

    // Runs one change and takes it back. Returning to exactly h0 shows that the hash depends on
    // the current state and not on how often something was set, and it gives the next case the
    // same starting point. Each undo must therefore restore the starting value precisely.
    auto changes = [&](auto&& change, auto&& undo, const char* what) {
        change();
        EXPECT_NE(hash(), h0) << what;
        undo();
        EXPECT_EQ(hash(), h0) << what << " undone";
    };
    changes([&] { img.color.a = 0.5f; }, [&] { img.color.a = 1; }, "colour");
    // The tint is kept apart from the image's colour, so it has to enter the hash by itself.
    changes([&] { img.setTransitionTint(Color(0.5f, 0.5f, 0.5f)); },
            [&] { img.setTransitionTint(Color::white()); }, "tint");
    auto* rt = img.object().getComponent<engine::RectTransform>();
    changes([&] { rt->sizeDelta.x = 301; }, [&] { rt->sizeDelta.x = 300; }, "rect");
    changes([&] { text.text = "B"; }, [&] { text.text = "A"; }, "text");
    // The test never sets a font size, so undoing to 14 relies on that being the default of Text.
    // If the default changes, this line has to follow.
    changes([&] { text.fontSize = 15; }, [&] { text.fontSize = 14; }, "font size");
    auto pic = sprite(4, 4, {0, 0, 4, 4});
    changes([&] { img.sprite = pic; }, [&] { img.sprite = nullptr; }, "sprite");
    changes([&] { img.object().setActive(false); }, [&] { img.object().setActive(true); },
            "activation");
    changes(
        [&] {
            scene.ui->setScreenSize({540, 960});
        },
        [&] {
            scene.ui->setScreenSize({1080, 1920});
        },
        "screen size");
    changes([&] { scene.canvas->setEnabled(false); }, [&] { scene.canvas->setEnabled(true); },
            "canvas");
}

TEST(OverlayInRenderSystem, FollowsTheOutputSizeAndRedrawsOnlyOnChange) {
    // Declared before the engine because the RenderSystem inside it refers to the device, which
    // must therefore be destroyed later.
    uitest::FakeRenderDevice device({720, 1280});
    engine::Engine e;
    e.setFixedStep(1.0 / 60);
    e.addSubsystem(std::make_unique<engine::Input>());
    auto& ui = e.addSubsystem(std::make_unique<engine::UISystem>());
    auto& rs = e.addSubsystem(std::make_unique<engine::RenderSystem>(e, device));
    // This link makes the RenderSystem draw the UI; the test never calls drawOverlay itself.
    rs.addOverlay(ui);
    engine::Object& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();  // reference 1080 x 1920: scale 2/3
    engine::Object& btn = e.createObject("Btn", &canvas);
    auto& rt = btn.addComponent<engine::RectTransform>();
    // With anchors and pivot in the bottom left corner, sizeDelta is the full size and the rect
    // starts at 0. Its right edge is then 300 * 2 / 3 = 200 px.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {300, 150};
    auto& img = btn.addComponent<Image>();
    btn.addComponent<engine::Button>();

    // The test sets no screen size on the UI, so the 720 x 1280 checked next must have come from
    // the device during this step.
    e.step();
    EXPECT_EQ(ui.screenSize(), glm::vec2(720, 1280));
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].right(), 200);
    e.step();
    e.step();
    EXPECT_EQ(rs.framesDrawn(), 1u);  // laying out and applying looks changes nothing
    // A single visible change costs one more frame: the count goes from 1 to 2.
    img.color = Color(0, 0, 1);
    e.step();
    EXPECT_EQ(rs.framesDrawn(), 2u);
}

TEST_F(OverlayTest, DrawsNothingIntoAnEmptyTarget) {
    image("Flat", {0, 0}, {10, 10}, Color::white());
    // The screen and the image keep their normal sizes, so the empty output alone has to stop the
    // drawing.
    device.setOutputSize({0, 0});
    draw();
    EXPECT_TRUE(device.draws.empty());
}

}  // namespace
