#pragma once
// Games::Move and Games::BoardState: what the player did in one move, and the whole board of
// a game in plain numbers, for the move count, undo and saved games.
#include <vector>

namespace Games {

// One move of the player. Indices are tile indices (row-major, row 0 at the top).
struct Move {
    enum class Kind { Turn, Swap };
    Kind kind = Kind::Turn;
    int first = -1;   // Turn: the tile turned a quarter clockwise; Swap: one piece
    int second = -1;  // Swap: the other piece; Turn: unused
    bool operator==(const Move&) const = default;
};

// The board in numbers. Rotate tiles: the facing of every tile (0..3), in tile order.
// Swap tiles: the placements in their order, as [bucket, piece] pairs of tile indices.
struct BoardState {
    std::vector<int> cells;
    bool operator==(const BoardState&) const = default;
};

}  // namespace Games
