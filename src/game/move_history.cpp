/*
 * Pop copies the newest move before pop_back destroys it.
 */
#include "src/game/move_history.h"

namespace Games {

std::optional<Move> MoveHistory::Pop() {
    if (moves.empty()) return std::nullopt;
    const Move last = moves.back();
    moves.pop_back();
    return last;
}

}  // namespace Games
