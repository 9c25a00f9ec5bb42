#pragma once
// A small hand-built scene shared by the automation tests (selectors, expect, dump, driver):
//
//   Main Camera            Camera (orthographicSize 5, 1080 x 1920 pixels)
//   Canvas                 Canvas (1080 x 1920 = the screen, so canvas units are pixels)
//     Panel                RectTransform (stretched), Image; inactive
//       Label              RectTransform, Text "Hello"
//     Btn                  RectTransform (100..300 x 1700..1800), Image, Button
//       Caption            Text "Play"
//   Board
//     Tile(Clone) x 3      at world (i, 0, 0); AutoHolder with count i (the third has two)
//   Game                   DerivedHolder: count 7, tiles = the three tiles, next = the second
//                          tile's AutoHolder, target = Board, mode Busy, numbers [4, 5, 6], ...
//   kept: Keeper/Child     AutoHolder count 99 on Keeper
//
// AutoHolder and DerivedHolder are defined in selectors_test.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace autotest {

class AutoHolder : public engine::Component {
    ENGINE_COMPONENT(AutoHolder, engine::Component)
public:
    enum class Mode : std::int32_t { Idle, Busy };
    int count = 0;
    float ratio = 0.25f;
    bool flag = true;
    std::string label = "hi";
    Mode mode = Mode::Idle;
    glm::vec3 offset{1, 2, 3};
    glm::quat turn = engine::Transform::fromEuler({0, 0, 90});
    std::vector<engine::Ref<engine::Object>> tiles;
    std::vector<int> numbers;
    engine::Ref<AutoHolder> next;
    engine::Ref<engine::Object> target;
    int secret = 42;  // described as private
};

class DerivedHolder : public AutoHolder {
    ENGINE_COMPONENT(DerivedHolder, AutoHolder)
public:
    int bonus = 5;
};

class AutomationScene {
public:
    static constexpr float kWidth = 1080, kHeight = 1920;

    AutomationScene() {
        engine.setFixedStep(1.0 / 60);
        input = &engine.addSubsystem(std::make_unique<engine::Input>());
        ui = &engine.addSubsystem(std::make_unique<engine::UISystem>());
        ui->setScreenSize({kWidth, kHeight});

        engine::Object& cam = engine.createObject("Main Camera");
        cam.transform().setLocalPosition({0, 0, -10});
        camera = &cam.addComponent<engine::Camera>();
        camera->setPixelSize({static_cast<int>(kWidth), static_cast<int>(kHeight)});

        canvasObject = &engine.createObject("Canvas");
        auto& canvas = canvasObject->addComponent<engine::Canvas>();
        canvas.referenceResolution = {kWidth, kHeight};
        panel = &engine.createObject("Panel", canvasObject);
        auto& prt = panel->addComponent<engine::RectTransform>();
        prt.anchorMin = {0, 0};
        prt.anchorMax = {1, 1};
        prt.sizeDelta = {0, 0};
        panel->addComponent<engine::Image>();
        engine::Object& label = engine.createObject("Label", panel);
        label.addComponent<engine::RectTransform>();
        label.addComponent<engine::Text>().text = "Hello";
        panel->setActive(false);

        btn = &engine.createObject("Btn", canvasObject);
        auto& brt = btn->addComponent<engine::RectTransform>();
        brt.anchorMin = brt.anchorMax = {0, 0};
        brt.pivot = {0, 0};
        brt.anchoredPosition = {100, 1700};
        brt.sizeDelta = {200, 100};
        btn->addComponent<engine::Image>();
        button = &btn->addComponent<engine::Button>();
        engine.createObject("Caption", btn).addComponent<engine::Text>().text = "Play";

        board = &engine.createObject("Board");
        for (int i = 0; i < 3; ++i) {
            engine::Object& t = engine.createObject("Tile(Clone)", board);
            t.transform().setLocalPosition({static_cast<float>(i), 0, 0});
            tiles.push_back(&t);
            t.addComponent<AutoHolder>().count = i;
        }
        tiles[2]->addComponent<AutoHolder>().count = 20;

        engine::Object& g = engine.createObject("Game");
        game = &g.addComponent<DerivedHolder>();
        game->count = 7;
        game->mode = AutoHolder::Mode::Busy;
        for (engine::Object* t : tiles) game->tiles.emplace_back(t);
        game->numbers = {4, 5, 6};
        game->next = tiles[1]->getComponent<AutoHolder>();
        game->target = board;

        keeper = &engine.createObject("Keeper");
        engine.createObject("Child", keeper);
        keeper->addComponent<AutoHolder>().count = 99;
        engine.dontDestroyOnLoad(*keeper);
    }

    engine::Engine engine;
    engine::Input* input = nullptr;
    engine::UISystem* ui = nullptr;
    engine::Camera* camera = nullptr;
    engine::Object* canvasObject = nullptr;
    engine::Object* panel = nullptr;
    engine::Object* btn = nullptr;
    engine::Button* button = nullptr;
    engine::Object* board = nullptr;
    std::vector<engine::Object*> tiles;
    DerivedHolder* game = nullptr;
    engine::Object* keeper = nullptr;
};

}  // namespace autotest
