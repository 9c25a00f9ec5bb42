// What scene files and cloning rely on: every configured field of the UI components is
// described (a clone carries it), and fonts load through the resource store.
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/resource_store.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_loaders.h"
#include "ui_test_support.h"

namespace {

using engine::Color;

// Guards two ways in which UI data enters a scene: copying objects and loading fonts. The copy
// test fills a small canvas tree with distinctive values, instantiates the canvas, and compares
// the copy with the original field by field, including references that must lead into the new
// tree. A second test checks the field descriptions themselves, by name, kind and enum values. The
// font tests send bytes from an in-memory reader through the resource store and its loader, then
// check that device fonts are shared by pixel size.
TEST(UIComponentFields, AnInstantiatedCopyCarriesEveryConfiguredField) {
    uitest::UIScene scene;
    engine::Object& original = scene.box("Btn", {1, 2}, {3, 4});
    auto& rt = *original.getComponent<engine::RectTransform>();
    rt.anchorMin = {0.1f, 0.2f};
    rt.anchorMax = {0.3f, 0.4f};
    rt.pivot = {0.7f, 0.8f};
    auto& img = original.addComponent<engine::Image>();
    img.color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    img.raycastTarget = false;
    img.preserveAspect = true;
    auto& button = original.addComponent<engine::Button>();
    button.interactable = false;
    // This pointer and the callback target below refer to components inside the tree being copied,
    // so a plain copy of their values would leave the new button driving the old image.
    button.targetGraphic = &img;
    button.normalColor = Color(0.9f, 0.9f, 0.9f);
    button.pressedColor = Color(0.1f, 0.1f, 0.1f);
    button.disabledColor = Color(0.5f, 0, 0);
    button.onClick.push_back({engine::Ref<engine::Component>(&rt), "Anything"});
    auto& grid = original.addComponent<engine::GridLayout>();
    grid.cellSize = {11, 12};
    grid.spacing = {3, 4};
    grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
    grid.constraintCount = 4;
    grid.childAlignment = engine::TextAnchor::LowerCenter;
    // The label is a child of the button, so finding it in the copy also shows that nested objects
    // are cloned.
    auto& text = scene.box("Label", {0, 0}, {1, 1}, &original).addComponent<engine::Text>();
    text.font = uitest::fakeFontAsset();
    text.fontSize = 33;
    text.alignment = engine::TextAnchor::MiddleRight;
    text.text = "Pieces: 2 x 2";
    auto& canvas = *scene.canvas;
    canvas.referenceResolution = {720, 1280};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = 3;

    // The canvas is instantiated, not the button, so that its own fields are covered too. Both
    // trees now hold a "Btn", which is why the lookups start from copyCanvas.
    engine::Object& copyCanvas = scene.engine.instantiate(*scene.canvasObject);
    engine::Object& copy = *copyCanvas.find("Btn");
    auto& c = *copyCanvas.getComponent<engine::Canvas>();
    EXPECT_EQ(c.referenceResolution, glm::vec2(720, 1280));
    EXPECT_EQ(c.matchWidthOrHeight, 0.5f);
    EXPECT_EQ(c.sortingOrder, 3);
    auto& r = *copy.getComponent<engine::RectTransform>();
    EXPECT_EQ(r.anchorMin, rt.anchorMin);
    EXPECT_EQ(r.anchorMax, rt.anchorMax);
    EXPECT_EQ(r.pivot, rt.pivot);
    // The size and position come from box() and are not set in this test, so they are compared
    // with the original's values instead of literals.
    EXPECT_EQ(r.sizeDelta, rt.sizeDelta);
    EXPECT_EQ(r.anchoredPosition, rt.anchoredPosition);
    auto& i = *copy.getComponent<engine::Image>();
    EXPECT_EQ(i.color, img.color);
    EXPECT_FALSE(i.raycastTarget);
    EXPECT_TRUE(i.preserveAspect);
    auto& b = *copy.getComponent<engine::Button>();
    EXPECT_FALSE(b.interactable);
    EXPECT_EQ(b.targetGraphic.get(), &i);  // points into the copy
    EXPECT_EQ(b.normalColor, button.normalColor);
    EXPECT_EQ(b.pressedColor, button.pressedColor);
    EXPECT_EQ(b.disabledColor, button.disabledColor);
    ASSERT_EQ(b.onClick.size(), 1u);
    EXPECT_EQ(b.onClick[0].call, "Anything");
    // The callback's target has to move to the copy's RectTransform, just as targetGraphic moved
    // to its image.
    EXPECT_EQ(b.onClick[0].target.get(), &r);
    auto& g = *copy.getComponent<engine::GridLayout>();
    EXPECT_EQ(g.cellSize, grid.cellSize);
    EXPECT_EQ(g.spacing, grid.spacing);
    EXPECT_EQ(g.constraint, grid.constraint);
    EXPECT_EQ(g.constraintCount, 4);
    EXPECT_EQ(g.childAlignment, grid.childAlignment);
    auto& t = *copy.find("Label")->getComponent<engine::Text>();
    // Assets are shared, not cloned: both labels hold the same font object.
    EXPECT_EQ(t.font, text.font);
    EXPECT_EQ(t.fontSize, 33);
    EXPECT_EQ(t.alignment, engine::TextAnchor::MiddleRight);
    EXPECT_EQ(t.text, "Pieces: 2 x 2");
}

TEST(UIComponentFields, AlignmentIsNamedForSceneFiles) {
    const engine::FieldDesc* f = engine::Text::staticClass().findField("alignment");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, engine::ValueKind::Enum);
    // The names and numbers are what scene files depend on. The two ends and the count pin the
    // range 0 to 8, so adding, dropping or renaming an anchor at either end shows up here.
    ASSERT_EQ(f->enumValues.size(), 9u);
    EXPECT_EQ(f->enumValues.front(), (std::pair<std::string, int>("UpperLeft", 0)));
    EXPECT_EQ(f->enumValues.back(), (std::pair<std::string, int>("LowerRight", 8)));
    EXPECT_EQ(engine::Image::staticClass().findField("color")->kind, engine::ValueKind::Color);
    EXPECT_EQ(engine::Button::staticClass().findField("onClick")->kind,
              engine::ValueKind::Callback);
}

// Files held in memory, by path under the assets folder.
class MemoryFiles : public engine::FileReader {
public:
    // Keys are complete paths with folder and extension, matched exactly.
    std::map<std::string, std::vector<std::uint8_t>> files;
    // A hit returns a copy, so the caller cannot change the stored bytes, and leaves error
    // untouched. A miss fills error and returns nullopt, which keeps it apart from an empty file.
    std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                  std::string& error) override {
        auto it = files.find(path);
        if (it == files.end()) {
            error = "no such file";
            return std::nullopt;
        }
        return it->second;
    }
    bool exists(const std::string& path) override { return files.count(path) > 0; }
    // Lists nothing for any folder, so a load that succeeds here found its file by exact path.
    std::vector<std::string> list(const std::string&) override { return {}; }
};

TEST(FontLoader, LoadsTrueTypeBytesAndRejectsOtherFiles) {
    MemoryFiles files;
    const std::vector<std::uint8_t> ttf{0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 42};
    files.files["resources/Fonts/Main.ttf"] = ttf;
    // The name ends in .ttf like the good one, so the rejection has to come from the content.
    files.files["resources/Fonts/Broken.ttf"] = {'<', 'h', 't', 'm', 'l', '>', 0, 0, 0, 0, 0, 0};
    // The store works on the reader it is given, so files is declared first and destroyed last.
    engine::ResourceStore store(files);
    engine::registerUiLoaders(store);

    // Callers leave out "resources/" and the extension, and path() keeps that short name.
    auto font = store.load<engine::Font>("Fonts/Main");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(font->bytes().begin(), font->bytes().end()), ttf);
    EXPECT_EQ(font->path(), "Fonts/Main");

    // Capturing starts after the good load, so the messages checked below belong to the broken
    // file.
    engine::LogCapture log;
    EXPECT_EQ(store.load<engine::Font>("Fonts/Broken"), nullptr);
    EXPECT_TRUE(log.contains("Fonts/Broken"));
    EXPECT_TRUE(log.contains("not a TrueType or OpenType font"));
}

TEST(FontLoader, OpensOneDeviceFontPerPixelSize) {
    uitest::FakeRenderDevice device({100, 100});
    auto font = uitest::fakeFontAsset();
    engine::DeviceFont* a = font->deviceFont(device, 20);
    EXPECT_EQ(font->deviceFont(device, 20), a);
    EXPECT_NE(font->deviceFont(device, 0), nullptr);  // clamped to 1 px
    EXPECT_EQ(font->deviceFont(device, 0)->pixelSize(), 1);
    // Four calls open two fonts, one at 20 px and one at 1 px. The size is clamped before the
    // lookup, so asking for 0 twice finds the same 1 px font.
    EXPECT_EQ(device.fontsOpened, 2);
}

}  // namespace
