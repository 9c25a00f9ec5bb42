#pragma once
// Games::RotateTiles::GameRotateTiles: the rotate-tiles puzzle. Every new game turns every
// tile by a random multiple of 90 degrees; a tap turns the tapped tile a further quarter
// turn clockwise, 18 degrees every 0.025 s of game time, and snaps it to its new facing on
// the sixth step. Only one tile turns at a time: taps that arrive while a tile turns or the
// board slides together are dropped. The picture is whole when every tile faces straight;
// that is tested at the end of every turn.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "src/game/game_with_tiles.h"

namespace Games::RotateTiles {

class GameRotateTiles : public GameWithTiles {
    ENGINE_COMPONENT(GameRotateTiles, GameWithTiles)
public:
    static constexpr float ROTATION_STEP_DEGREES = 18.0f;
    static constexpr float ROTATION_STEP_SECONDS = 0.025f;  // scaled game time
    static constexpr int MAX_FACING_DRAWS = 100;

    std::shared_ptr<engine::AudioClip> audioRotateTile;  // played for every accepted tap

    bool IsRotating() const { return isRotating; }

    // Moves, undo and saved boards: rotate_tiles_moves.cpp.
    bool CanTakeBack() const override;
    bool TakeBack(const Move& move) override;
    BoardState ReadBoard() const override;
    bool RestoreBoard(const BoardState& state, std::string& why) override;

protected:
    bool AreVictoryConditionsMet() override;
    void DoGenerateTask() override;
    void OnTileTapped(Tile& tile) override;

private:
    void SetRandomFacings();
    bool AreAllTilesStraight() const;
    engine::Routine RotateTileAndCheckVictory(engine::Ref<Tile> tile);
    // The same turn the other way: a quarter counter-clockwise, no victory test.
    engine::Routine RotateTileBack(engine::Ref<Tile> tile);

    bool isRotating = false;
};

}  // namespace Games::RotateTiles
