#include "src/game/game_rotate_tiles.h"

#include <glm/vec3.hpp>

#include "engine/core/random.h"
#include "src/audio/sound.h"

namespace Games::RotateTiles {

ENGINE_DEFINE_COMPONENT(GameRotateTiles)
void GameRotateTiles::describe(engine::ClassBuilder<GameRotateTiles>& c) {
    c.field("audioRotateTile", &GameRotateTiles::audioRotateTile);
    c.field("isRotating", &GameRotateTiles::isRotating).isPrivate();
}

void GameRotateTiles::DoGenerateTask() {
    SetRandomFacings();
}

void GameRotateTiles::SetRandomFacings() {
    // The whole board is drawn again while it comes out all straight, at most 100 draws;
    // the last draw is played whatever it is.
    int attempts = 0;
    for (;;) {
        for (const engine::Ref<Tile>& tile : tiles)
            if (tile != nullptr)
                tile->SetCurFacing(static_cast<Tile::Facing>(engine::random::rangeInt(0, 4)));
        const bool straight = AreAllTilesStraight();
        if (attempts > MAX_FACING_DRAWS - 2) return;
        ++attempts;
        if (!straight) return;
    }
}

bool GameRotateTiles::AreAllTilesStraight() const {
    for (const engine::Ref<Tile>& tile : tiles)
        if (tile != nullptr && tile->CurFacing() != Tile::Facing::ANGLE_0) return false;
    return true;
}

bool GameRotateTiles::AreVictoryConditionsMet() {
    return AreAllTilesStraight();
}

void GameRotateTiles::OnTileTapped(Tile& tile) {
    if (isRotating || isRoundWon || isAnimationInProgress) return;
    isRotating = true;
    if (!startRoutine(RotateTileAndCheckVictory(engine::Ref<Tile>(&tile)))) {
        isRotating = false;  // refused: this object is not live; nothing turns
        return;
    }
    Audio::Sound::Play(audioSource.get(), audioRotateTile, 1.0f);
    OnMoveEvent.Raise(Move{Move::Kind::Turn, tile.Index(), -1});
}

engine::Routine GameRotateTiles::RotateTileAndCheckVictory(engine::Ref<Tile> tile) {
    const auto facingAfter = static_cast<Tile::Facing>((static_cast<int>(tile->CurFacing()) + 1) %
                                                       static_cast<int>(Tile::Facing::NUM_OF));
    float angle = 0;
    const float step = ROTATION_STEP_DEGREES;
    do {
        co_await engine::WaitSeconds{ROTATION_STEP_SECONDS};
        // The tiles live as long as the scene, like this component; a tile destroyed
        // from outside ends the turn.
        if (tile == nullptr) {
            isRotating = false;
            co_return;
        }
        tile->transform().rotateLocal(glm::vec3(0, 0, -1), step);
        angle += step;
    } while (angle <= 90.0f);
    tile->SetCurFacing(facingAfter);
    isRotating = false;
    CheckVictory();
}

}  // namespace Games::RotateTiles
