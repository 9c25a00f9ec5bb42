#pragma once
// A running "GameRotateTiles" scene in a headless runtime, with helpers to tap tiles and
// read the board back. Time runs in fixed steps of 1/60 s; the shared random generator is
// seeded before the scene loads, so the deal repeats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
#include "src/game/game_rotate_tiles.h"
#include "src/menu/puzzle_selection.h"
#include "tests/src/game/scene_types.h"

namespace game_test {

using Games::Tile;
using Games::RotateTiles::GameRotateTiles;
using Facing = Games::Tile::Facing;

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

// The rotation of a tile in degrees clockwise on screen, 0..360.
inline float ClockwiseDegrees(const Tile& tile) {
    const glm::quat q = tile.transform().rotation();
    float deg = -glm::degrees(2.0f * std::atan2(q.z, q.w));
    while (deg < -0.01f) deg += 360.0f;
    while (deg >= 359.99f) deg -= 360.0f;
    return deg;
}

class RotateTilesScene : public testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTypes();
        PuzzleSelection::ResetForTests();
        engine::Preferences::shared().close();
        Audio::Settings::ResetForTests();
    }
    void TearDown() override {
        runtime.reset();
        PuzzleSelection::ResetForTests();
        engine::Preferences::shared().close();
        Audio::Settings::ResetForTests();
    }

    // Loads the scene (after the selection, if any, has been set) and runs its first frame.
    void Start(std::uint64_t seed = 1, glm::ivec2 size = {540, 960}) {
        engine::random::seed(seed);
        engine::RuntimeConfig config;
        config.headless = true;
        config.size = size;
        config.assetsDir = PT_ASSETS_DIR;
        config.fixedStep = 1.0 / 60;
        std::string error;
        engine::SdlRuntime::Failure failure{};
        runtime = engine::SdlRuntime::create(config, error, failure);
        ASSERT_TRUE(runtime) << error;
        ASSERT_TRUE(engine().loadSceneNow("GameRotateTiles"));
        engine::Object* cam = engine().find("Main Camera");
        ASSERT_NE(cam, nullptr);
        game = cam->getComponent<GameRotateTiles>();
        camera = cam->getComponent<engine::Camera>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(camera, nullptr);
        // Sounds of known names, whatever the assets folder holds.
        game->audioRotateTile = Clip("Sounds/turn");
        SetVictoryClip(Clip("Sounds/victory", 1.0));
        Step();
    }

    engine::Engine& engine() { return runtime->engine(); }
    engine::Input& input() { return runtime->input(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().step();
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }

    void SetVictoryClip(std::shared_ptr<engine::AudioClip> clip) {
        const engine::FieldDesc* f = game->classDesc().findField("audioVictory");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->set(*game, engine::Value(std::shared_ptr<engine::Asset>(std::move(clip)))));
    }

    std::vector<Tile*> Tiles() const {
        std::vector<Tile*> out;
        for (const auto& t : game->Tiles()) out.push_back(t.get());
        return out;
    }
    std::vector<Facing> Facings() const {
        std::vector<Facing> out;
        for (Tile* t : Tiles()) out.push_back(t->CurFacing());
        return out;
    }
    void SetFacings(Facing f) {
        for (Tile* t : Tiles()) t->SetCurFacing(f);
    }

    // Screen pixels (y up) of a world point.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 s = camera->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A finger down and up at the same point: the tap is raised in the second frame.
    void TapScreen(glm::vec2 pixels, int finger = 1) {
        input().injectTouch(finger, engine::TouchPhase::Began, pixels);
        Step();
        input().injectTouch(finger, engine::TouchPhase::Ended, pixels);
        Step();
    }
    void TapTile(const Tile& tile) { TapScreen(ScreenOf(tile.transform().position())); }
    void ClickMouse(glm::vec2 pixels) {
        input().injectMouseButton(0, true, pixels);
        Step();
        input().injectMouseButton(0, false, pixels);
        Step();
    }

    // Taps the tile and waits until its turn is over.
    void TurnTile(const Tile& tile) {
        TapTile(tile);
        for (int i = 0; i < 60 && game->IsRotating(); ++i) Step();
    }

    std::unique_ptr<engine::SdlRuntime> runtime;
    GameRotateTiles* game = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace game_test
