// GameSwapTiles: the swaps as moves, their undo and the board as numbers, for
// PuzzleProgress.
#include <algorithm>

#include "src/game/game_swap_tiles.h"

namespace Games::SwapTiles {

int GameSwapTiles::IndexOfPiece(const engine::SpriteRenderer& sprite) const {
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].get() == &sprite) return static_cast<int>(i);
    return -1;
}

int GameSwapTiles::IndexOfBucket(const engine::SpriteRenderer& bucket) const {
    for (size_t i = 0; i < buckets.size(); ++i)
        if (buckets[i].get() == &bucket) return static_cast<int>(i);
    return -1;
}

void GameSwapTiles::ReportSwap(const engine::SpriteRenderer& s1, const engine::SpriteRenderer& s2) {
    // A piece swapped with itself (dropped on its own bucket) moves nothing: no move.
    if (takingBack || &s1 == &s2) return;
    const int a = IndexOfPiece(s1), b = IndexOfPiece(s2);
    if (a < 0 || b < 0) return;
    OnMoveEvent.Raise(Move{Move::Kind::Swap, a, b});
}

bool GameSwapTiles::CanTakeBack() const {
    // Not while a finger holds a piece, lifted or not: its drop returns it to the slot it
    // was picked up from, which an undo may have given to another piece.
    return !IsFieldLocked() && draggedSprite == nullptr;
}

bool GameSwapTiles::TakeBack(const Move& move) {
    if (!CanTakeBack() || move.kind != Move::Kind::Swap) return false;
    const int count = static_cast<int>(sprites.size());
    if (move.first < 0 || move.first >= count || move.second < 0 || move.second >= count)
        return false;
    engine::SpriteRenderer* a = sprites[static_cast<size_t>(move.first)].get();
    engine::SpriteRenderer* b = sprites[static_cast<size_t>(move.second)].get();
    if (!a || !b) return false;
    DeselectSprite();
    takingBack = true;
    SwapSprites(*a, *b);
    takingBack = false;
    return true;
}

BoardState GameSwapTiles::ReadBoard() const {
    BoardState state;
    state.cells.reserve(curPlacement.size() * 2);
    for (const auto& p : curPlacement) {
        state.cells.push_back(p->bucket != nullptr ? IndexOfBucket(*p->bucket) : -1);
        state.cells.push_back(p->sprite != nullptr ? IndexOfPiece(*p->sprite) : -1);
    }
    return state;
}

bool GameSwapTiles::RestoreBoard(const BoardState& state, std::string& why) {
    const size_t count = sprites.size();
    if (state.cells.size() != count * 2) {
        why = "it holds " + std::to_string(state.cells.size() / 2) + " placements for " +
              std::to_string(count) + " pieces";
        return false;
    }
    // Every bucket and every piece exactly once.
    std::vector<bool> bucketSeen(count, false), pieceSeen(count, false);
    for (size_t i = 0; i < state.cells.size(); i += 2) {
        const int bucket = state.cells[i], piece = state.cells[i + 1];
        if (bucket < 0 || bucket >= static_cast<int>(count) ||
            bucketSeen[static_cast<size_t>(bucket)]) {
            why = "the bucket " + std::to_string(bucket) + " is unknown or named twice";
            return false;
        }
        if (piece < 0 || piece >= static_cast<int>(count) ||
            pieceSeen[static_cast<size_t>(piece)]) {
            why = "the piece " + std::to_string(piece) + " is unknown or named twice";
            return false;
        }
        bucketSeen[static_cast<size_t>(bucket)] = pieceSeen[static_cast<size_t>(piece)] = true;
    }
    if (IsFieldLocked()) {
        why = "the board is moving";
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        if (sprites[i] == nullptr || buckets[i] == nullptr) {
            why = "the board has missing pieces";
            return false;
        }
    // A piece held by a finger goes back first; the placements then follow the state's order.
    if (draggedSprite != nullptr) SetClippedSpritePosition(*draggedSprite, initialDraggedSpritePos);
    draggedSprite = nullptr;
    hasDragged = false;
    DeselectSprite();
    RemoveAllSpritesFromBuckets();
    for (size_t i = 0; i < state.cells.size(); i += 2)
        PutSpriteIntoEmptyBucket(*sprites[static_cast<size_t>(state.cells[i + 1])],
                                 *buckets[static_cast<size_t>(state.cells[i])]);
    return true;
}

}  // namespace Games::SwapTiles
