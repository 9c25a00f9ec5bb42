/*
 * Builds the text under which records and saves are filed.
 */
#include "src/game/progress_key.h"

#include "src/game/game_with_tiles.h"
#include "src/menu/puzzle_selection.h"

namespace Games {

std::string ProgressKey::Text() const {
    // Changing this format would leave entries already on file under keys that no longer match.
    return puzzle + "|" + picture + "|" + std::to_string(columns) + "x" + std::to_string(rows);
}

std::string ProgressKey::PicturePath(const std::string& theme, const std::string& picture) {
    // As the board chooses it (GameWithTiles::LoadPicture).
    return !theme.empty() && !picture.empty() ? theme + "/Pictures/" + picture
                                              : GameWithTiles::FALLBACK_PICTURE;
}

ProgressKey ProgressKey::Of(const GameWithTiles& game) {
    // The grid is read from the board, so call this after its OnAwake, where LoadDifficulty may
    // replace columns and rows.
    return {game.className(),
            PicturePath(PuzzleSelection::selectedTheme.name, PuzzleSelection::selectedPictureName),
            game.tilesColumns, game.tilesRows};
}

}  // namespace Games
