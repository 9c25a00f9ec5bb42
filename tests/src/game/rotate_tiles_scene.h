#pragma once
// A running "GameRotateTiles" scene in a headless runtime, with helpers to tap tiles and
// read the board back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/vec2.hpp>

#include "src/game/game_rotate_tiles.h"
#include "tests/src/game/puzzle_scene.h"

namespace game_test {

using Games::Tile;
using Games::RotateTiles::GameRotateTiles;
using Facing = Games::Tile::Facing;

// The rotation of a tile in degrees clockwise on screen, 0..360.
inline float ClockwiseDegrees(const Tile& tile) {
    const glm::quat q = tile.transform().rotation();
    float deg = -glm::degrees(2.0f * std::atan2(q.z, q.w));
    while (deg < -0.01f) deg += 360.0f;
    while (deg >= 359.99f) deg -= 360.0f;
    return deg;
}

class RotateTilesScene : public PuzzleSceneTest {
protected:
    // Loads the scene (after the selection, if any, has been set) and runs its first frame.
    void Start(std::uint64_t seed = 1, glm::ivec2 size = {540, 960}) {
        LoadScene("GameRotateTiles", seed, size);
        game = cameraObject->getComponent<GameRotateTiles>();
        ASSERT_NE(game, nullptr);
        // Sounds of known names, whatever the assets folder holds.
        game->audioRotateTile = Clip("Sounds/turn");
        SetVictoryClip(Clip("Sounds/victory", 1.0));
        Step();
    }

    void SetVictoryClip(std::shared_ptr<engine::AudioClip> clip) {
        SetClipField(*game, "audioVictory", std::move(clip));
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

    // A finger down and up at the same point: the tap is raised in the second frame.
    void TapScreen(glm::vec2 pixels, int finger = 1) {
        input().injectTouch(finger, engine::TouchPhase::Began, pixels);
        Step();
        input().injectTouch(finger, engine::TouchPhase::Ended, pixels);
        Step();
    }
    void TapTile(const Tile& tile) { TapScreen(ScreenOf(tile.transform().position())); }

    // Taps the tile and waits until its turn is over.
    void TurnTile(const Tile& tile) {
        TapTile(tile);
        for (int i = 0; i < 60 && game->IsRotating(); ++i) Step();
    }

    GameRotateTiles* game = nullptr;
};

}  // namespace game_test
