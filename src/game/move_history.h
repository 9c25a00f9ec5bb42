#pragma once
// Games::MoveHistory: the moves of one game in the order made. The move count is their
// number; undo takes the last one off.
#include <optional>
#include <vector>

#include "src/game/game_move.h"

namespace Games {

class MoveHistory {
public:
    void Clear() { moves.clear(); }
    void Push(const Move& move) { moves.push_back(move); }
    // The last move, taken off; nothing when there is none.
    std::optional<Move> Pop();
    const Move* Last() const { return moves.empty() ? nullptr : &moves.back(); }
    void Replace(std::vector<Move> all) { moves = std::move(all); }

    int Count() const { return static_cast<int>(moves.size()); }
    bool Empty() const { return moves.empty(); }
    const std::vector<Move>& All() const { return moves; }

private:
    std::vector<Move> moves;
};

}  // namespace Games
