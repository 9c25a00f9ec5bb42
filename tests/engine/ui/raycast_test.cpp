// The UI hit test: every raycast target under a point, topmost first, through the UISystem
// and through a canvas's GraphicRaycaster.
#include <gtest/gtest.h>

#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace {

using engine::Image;
using engine::Object;

std::string names(const std::vector<engine::RaycastResult>& hits) {
    std::string out;
    for (auto& h : hits) out += h.object->name() + " ";
    return out;
}

class RaycastTest : public ::testing::Test {
protected:
    RaycastTest() {
        raycaster = &scene.canvasObject->addComponent<engine::GraphicRaycaster>();
        // Back panel with a child button and its label on top of it, and an overlapping
        // sibling drawn after the panel's subtree.
        back = &scene.box("Back", {0, 0}, {600, 600});
        back->addComponent<Image>();
        button = &scene.box("Button", {100, 100}, {200, 100}, back);
        button->addComponent<Image>();
        label = &scene.box("Label", {0, 0}, {200, 100}, button);
        label->addComponent<engine::Text>();
        front = &scene.box("Front", {250, 50}, {300, 300});
        front->addComponent<Image>();
    }

    uitest::UIScene scene;
    engine::GraphicRaycaster* raycaster = nullptr;
    Object *back = nullptr, *button = nullptr, *label = nullptr, *front = nullptr;
};

TEST_F(RaycastTest, ListsEveryTargetUnderThePointTopmostFirst) {
    EXPECT_EQ(names(raycaster->raycastAll({150, 150})), "Label Button Back ");
    EXPECT_EQ(names(raycaster->raycastAll({275, 150})), "Front Label Button Back ");
    EXPECT_EQ(names(raycaster->raycastAll({500, 500})), "Back ");
    EXPECT_EQ(names(raycaster->raycastAll({700, 700})), "");
    // The rect's right and top edges belong to the neighbour, not to the rect.
    EXPECT_EQ(names(raycaster->raycastAll({600, 599})), "");
    EXPECT_EQ(names(raycaster->raycastAll({0, 0})), "Back ");
}

TEST_F(RaycastTest, SkipsNonTargetsDisabledGraphicsAndInactiveObjects) {
    label->getComponent<engine::Text>()->raycastTarget = false;
    front->getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(names(raycaster->raycastAll({275, 150})), "Button Back ");
    button->setActive(false);  // its label goes with it
    EXPECT_EQ(names(raycaster->raycastAll({275, 150})), "Back ");
}

TEST_F(RaycastTest, WorksInScreenPixelsOfAScaledCanvas) {
    scene.ui->setScreenSize({540, 960});  // scale 0.5
    EXPECT_EQ(names(raycaster->raycastAll({75, 75})), "Label Button Back ");
    EXPECT_EQ(names(raycaster->raycastAll({310, 310})), "");
}

TEST_F(RaycastTest, ReachesOnlyItsOwnCanvas) {
    Object& other = scene.engine.createObject("Other");
    other.addComponent<engine::Canvas>().sortingOrder = 10;
    scene.box("Cover", {0, 0}, {1080, 1920}, &other).addComponent<Image>();
    // A canvas nested in this one draws its own objects: this raycaster does not see them.
    Object& nested = scene.engine.createObject("Nested", scene.canvasObject);
    nested.addComponent<engine::Canvas>();
    scene.box("Inner", {0, 0}, {1080, 1920}, &nested).addComponent<Image>();

    EXPECT_EQ(names(raycaster->raycastAll({500, 500})), "Back ");
    EXPECT_EQ(scene.ui->topmostHit({500, 500}).object->name(), "Cover");
}

TEST_F(RaycastTest, DisabledRaycasterOrCanvasFindsNothing) {
    raycaster->setEnabled(false);
    EXPECT_TRUE(raycaster->raycastAll({150, 150}).empty());
    raycaster->setEnabled(true);
    scene.canvas->setEnabled(false);
    EXPECT_TRUE(raycaster->raycastAll({150, 150}).empty());
    EXPECT_EQ(scene.ui->topmostHit({150, 150}).graphic, nullptr);
}

TEST(RaycastWithoutCanvas, RaycasterOnAnObjectWithoutCanvasFindsNothing) {
    uitest::UIScene scene;
    scene.box("Back", {0, 0}, {600, 600}).addComponent<Image>();
    auto& stray = scene.engine.createObject("Stray").addComponent<engine::GraphicRaycaster>();
    EXPECT_TRUE(stray.raycastAll({10, 10}).empty());
}

}  // namespace
