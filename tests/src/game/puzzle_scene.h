#pragma once
// The common ground of the puzzle scene fixtures: a headless runtime running one puzzle
// scene in fixed steps of 1/60 s, with the shared random generator seeded before the scene
// loads (so the deal repeats), clean process-wide state around every test, and input
// injection in screen pixels (y up).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/sdl/sdl_runtime.h"
#include "src/audio/audio_settings.h"
#include "src/menu/puzzle_selection.h"
#include "tests/src/game/scene_types.h"
#include "tests/support/headless_runtime.h"

namespace game_test {

// The puzzle selection the menu would leave behind.
inline void Select(const std::string& theme, const std::string& picture, int difficulty) {
    PuzzleSelection::selectedTheme = {theme, {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}};
    PuzzleSelection::selectedPictureName = picture;
    PuzzleSelection::difficulty = difficulty;
}

// A named clip of `seconds`, as the audio trace names clips by path.
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& path, double seconds = 0.3) {
    auto clip = std::make_shared<engine::AudioClip>(seconds);
    clip->setPath(path);
    return clip;
}

class PuzzleSceneTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTypes();
        ResetSharedState();
    }
    void TearDown() override {
        runtime.reset();
        ResetSharedState();
    }
    static void ResetSharedState() {
        PuzzleSelection::ResetForTests();
        engine::Preferences::shared().close();
        Audio::Settings::ResetForTests();
    }

    // Starts the runtime and loads `scene`; the camera object is "Main Camera".
    void LoadScene(const std::string& scene, std::uint64_t seed, glm::ivec2 size) {
        engine::random::seed(seed);
        std::string error;
        runtime = test_support::StartHeadless(size, error, PT_ASSETS_DIR);
        ASSERT_TRUE(runtime) << error;
        ASSERT_TRUE(engine().loadSceneNow(scene));
        cameraObject = engine().find("Main Camera");
        ASSERT_NE(cameraObject, nullptr);
        camera = cameraObject->getComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
    }

    engine::Engine& engine() { return runtime->engine(); }
    engine::Input& input() { return runtime->input(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().step();
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }

    // Sets a clip field the scene file fills, by its reflected name.
    void SetClipField(engine::Component& component, const std::string& field,
                      std::shared_ptr<engine::AudioClip> clip) {
        const engine::FieldDesc* f = component.classDesc().findField(field);
        ASSERT_NE(f, nullptr) << field;
        ASSERT_TRUE(
            f->set(component, engine::Value(std::shared_ptr<engine::Asset>(std::move(clip)))));
    }

    // Screen pixels (y up) of a world point.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 s = camera->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    void ClickMouse(glm::vec2 pixels) {
        input().injectMouseButton(0, true, pixels);
        Step();
        input().injectMouseButton(0, false, pixels);
        Step();
    }

    std::unique_ptr<engine::SdlRuntime> runtime;
    engine::Object* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace game_test
