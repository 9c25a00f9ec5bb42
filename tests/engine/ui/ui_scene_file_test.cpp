// The layout components as a scene file names them: every new type and enum value loads,
// references resolve, and the laid-out scene is what the fields ask for.
#include <gtest/gtest.h>

#include "engine/assets/json_scene_source.h"
#include "engine/assets/test_assets.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace {

constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [
      { "type": "Canvas", "referenceResolution": [1080, 1920], "scaleMode": "ShortSide" } ],
    "children": [
      { "name": "Safe", "components": [ { "type": "RectTransform" },
          { "type": "SafeArea", "avoidBanner": false, "left": false } ],
        "children": [
          { "name": "Bar", "components": [ { "type": "RectTransform" },
              { "type": "OrientationLayout", "landscapeAspect": 1.2,
                "portraitAnchorMin": [0, 1], "portraitAnchorMax": [1, 1],
                "portraitPivot": [0.5, 1], "portraitSizeDelta": [0, 200],
                "landscapeAnchorMin": [0, 0], "landscapeAnchorMax": [0, 1],
                "landscapePivot": [0, 0.5], "landscapeSizeDelta": [300, 0] },
              { "type": "VerticalLayoutGroup", "padding": [10, 10, 10, 10], "spacing": 5,
                "childAlignment": "MiddleCenter", "childForceExpandHeight": false } ],
            "children": [
              { "name": "Label", "components": [ { "type": "RectTransform" },
                  { "type": "LayoutElement", "preferredHeight": 80, "flexibleWidth": 2 },
                  { "type": "Text", "text": "Hi", "bestFit": true, "minFontSize": 12 } ] } ] },
          { "name": "View", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
                "pivot": [0.5, 0], "sizeDelta": [0, 1000] },
              { "type": "ScrollRect", "content": { "ref": "Canvas/Safe/View/Grid#RectTransform" },
                "inertia": false, "scrollSensitivity": 25, "dragThreshold": 8 } ],
            "children": [
              { "name": "Grid", "components": [
                  { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                    "pivot": [0.5, 1], "sizeDelta": [0, 0] },
                  { "type": "GridLayout", "cellFit": "FitWidth", "minCellWidth": 140,
                    "maxCellWidth": 260, "cellSize": [4, 3], "padding": [0, 0, 0, 0] },
                  { "type": "ContentSizeFitter", "verticalFit": "PreferredSize" } ],
                "children": [
                  { "name": "A", "components": [ { "type": "RectTransform" } ] },
                  { "name": "B", "components": [ { "type": "RectTransform" } ] } ] } ] } ] } ] } ] })";

TEST(UISceneFile, LoadsAndLaysOutEveryLayoutComponent) {
    engine::registerEngineTypes(engine::TypeRegistry::shared());
    assets_test::TempAssets folder;
    folder.write("scenes/UI.json", kScene);
    engine::DiskFileReader files{folder.root()};
    uitest::UIScene scene;  // its own canvas stays out of the way
    scene.engine.setSceneSource(std::make_unique<engine::JsonSceneSource>(files, nullptr));
    scene.ui->setScreenSize({540, 960});  // half of the reference: 0.5 px per unit
    scene.ui->setSafeAreaInsets({30, 40, 0, 0});
    engine::LogCapture log;
    ASSERT_TRUE(scene.engine.loadSceneNow("UI"));
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
    scene.engine.step();

    auto rect = [&](const char* path) {
        return scene.engine.find(path)->getComponent<engine::RectTransform>()->screenRect();
    };
    // The safe area: the top inset kept, the left one not.
    EXPECT_EQ(rect("Canvas/Safe"), (engine::UIRect{{0, 0}, {540, 920}}));
    // Portrait bar: 200 units = 100 px high across the top of the safe area.
    EXPECT_EQ(rect("Canvas/Safe/Bar"), (engine::UIRect{{0, 820}, {540, 100}}));
    // The label: 80 units high, the inner width, centred in the bar.
    EXPECT_EQ(rect("Canvas/Safe/Bar/Label"), (engine::UIRect{{5, 850}, {530, 40}}));
    // The grid: 1080 units wide, 5 cells of 216 x 162; two children take one row.
    auto* grid = scene.engine.find("Canvas/Safe/View/Grid")->getComponent<engine::GridLayout>();
    EXPECT_EQ(grid->usedCellSize(), glm::vec2(216, 162));
    EXPECT_EQ(rect("Canvas/Safe/View/Grid"), (engine::UIRect{{0, 500 - 81}, {540, 81}}));
    auto* scroll = scene.engine.find("Canvas/Safe/View")->getComponent<engine::ScrollRect>();
    EXPECT_EQ(scroll->contentTransform(),
              scene.engine.find("Canvas/Safe/View/Grid")->getComponent<engine::RectTransform>());
    EXPECT_FALSE(scroll->inertia);
    EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 25);
    EXPECT_TRUE(scene.engine.find("Canvas/Safe/Bar/Label")->getComponent<engine::Text>()->bestFit);

    // Landscape: the bar becomes a column 300 units (150 px) wide at the left.
    scene.ui->setScreenSize({960, 540});
    scene.ui->lateUpdate(scene.engine);
    EXPECT_EQ(rect("Canvas/Safe/Bar"), (engine::UIRect{{0, 0}, {150, 500}}));
}

}  // namespace
