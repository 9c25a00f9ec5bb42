// GameRotateTiles: undo of a turn and the board as numbers, for PuzzleProgress.
#include <glm/vec3.hpp>

#include "src/audio/sound.h"
#include "src/game/game_rotate_tiles.h"

namespace Games::RotateTiles {

bool GameRotateTiles::CanTakeBack() const {
    return !isRotating && !isRoundWon && !isAnimationInProgress;
}

// True means that the animation began; the tile's facing changes only when RotateTileBack ends.
bool GameRotateTiles::TakeBack(const Move& move) {
    if (!CanTakeBack() || move.kind != Move::Kind::Turn) return false;
    if (move.first < 0 || move.first >= static_cast<int>(tiles.size())) return false;
    const engine::Ref<Tile>& tile = tiles[static_cast<size_t>(move.first)];
    if (tile == nullptr) return false;
    // Raised before the routine starts, so another TakeBack is refused meanwhile. A failed start
    // has to lower it again, or the board would stay locked.
    isRotating = true;
    if (!startRoutine(RotateTileBack(tile))) {
        isRotating = false;
        return false;
    }
    Audio::Sound::Play(audioSource.get(), audioRotateTile, 1.0f);
    return true;
}

// The Ref is taken by value because the coroutine outlives the call that passed it.
engine::Routine GameRotateTiles::RotateTileBack(engine::Ref<Tile> tile) {
    const int count = static_cast<int>(Tile::Facing::NUM_OF);
    // One facing back, with count added to keep the remainder from going negative: 0 gives (0 + 4
    // - 1) % 4 = 3, and 2 gives 1.
    const auto facingAfter =
        static_cast<Tile::Facing>((static_cast<int>(tile->CurFacing()) + count - 1) % count);
    float angle = 0;
    do {
        co_await engine::WaitSeconds{ROTATION_STEP_SECONDS};
        if (tile == nullptr) {
            isRotating = false;
            co_return;
        }
        tile->transform().rotateLocal(glm::vec3(0, 0, 1), ROTATION_STEP_DEGREES);
        angle += ROTATION_STEP_DEGREES;
    } while (angle <= 90.0f);
    // The steps above are for show and may pass 90 degrees; this sets the exact rotation.
    tile->SetCurFacing(facingAfter);
    isRotating = false;
}

BoardState GameRotateTiles::ReadBoard() const {
    BoardState state;
    state.cells.reserve(tiles.size());
    // A null tile still takes a place, as 0, to keep the count equal to tiles.size(), which
    // RestoreBoard demands.
    for (const engine::Ref<Tile>& tile : tiles)
        state.cells.push_back(tile != nullptr ? static_cast<int>(tile->CurFacing()) : 0);
    return state;
}

// The tests all come before the first write, so a refusal leaves the board as it was.
bool GameRotateTiles::RestoreBoard(const BoardState& state, std::string& why) {
    if (state.cells.size() != tiles.size()) {
        why = "it holds " + std::to_string(state.cells.size()) + " facings for " +
              std::to_string(tiles.size()) + " tiles";
        return false;
    }
    for (int facing : state.cells)
        if (facing < 0 || facing >= static_cast<int>(Tile::Facing::NUM_OF)) {
            why = "the facing " + std::to_string(facing) + " is out of range";
            return false;
        }
    if (isRotating || isRoundWon || isAnimationInProgress) {
        why = "the board is moving";
        return false;
    }
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i] != nullptr) tiles[i]->SetCurFacing(static_cast<Tile::Facing>(state.cells[i]));
    return true;
}

}  // namespace Games::RotateTiles
