/*
 * Adds each component class of the game to the engine's registry in one call, along with the focus
 * frame that the menu registers too. Game goes in ahead of GameWithTiles, which derives from it. A
 * new component class needs its own add line here.
 */
#include "src/game/game_types.h"

#include "engine/reflect/type_registry.h"
#include "src/game/board_keyboard.h"
#include "src/game/board_layout.h"
#include "src/game/game.h"
#include "src/game/game_rotate_tiles.h"
#include "src/game/game_swap_tiles.h"
#include "src/game/game_with_tiles.h"
#include "src/game/puzzle_progress.h"
#include "src/game/tile.h"
#include "src/game/win_panel.h"
#include "src/menu/focus_frame.h"

namespace Games {

void RegisterTypes(engine::TypeRegistry& registry) {
    registry.add<Game>();
    registry.add<GameWithTiles>();
    registry.add<Tile>();
    registry.add<RotateTiles::GameRotateTiles>();
    registry.add<SwapTiles::GameSwapTiles>();
    registry.add<BoardLayout>();
    registry.add<PuzzleProgress>();
    registry.add<WinPanel>();
    registry.add<BoardKeyboard>();
    registry.add<FocusFrame>();  // also the menu's; registering twice is harmless
}

}  // namespace Games
