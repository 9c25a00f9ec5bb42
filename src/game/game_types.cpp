#include "src/game/game_types.h"

#include "engine/reflect/type_registry.h"
#include "src/game/board_layout.h"
#include "src/game/game.h"
#include "src/game/game_rotate_tiles.h"
#include "src/game/game_swap_tiles.h"
#include "src/game/game_with_tiles.h"
#include "src/game/puzzle_progress.h"
#include "src/game/tile.h"

namespace Games {

void RegisterTypes(engine::TypeRegistry& registry) {
    registry.add<Game>();
    registry.add<GameWithTiles>();
    registry.add<Tile>();
    registry.add<RotateTiles::GameRotateTiles>();
    registry.add<SwapTiles::GameSwapTiles>();
    registry.add<BoardLayout>();
    registry.add<PuzzleProgress>();
}

}  // namespace Games
