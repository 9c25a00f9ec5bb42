#pragma once
// Games::ProgressKey: which puzzle a record or a saved game belongs to: the puzzle type
// (its scene and class name, "GameRotateTiles"), the picture (its resource path,
// "Portraits/Pictures/3") and the grid.
#include <string>

namespace Games {

class GameWithTiles;

struct ProgressKey {
    std::string puzzle;
    std::string picture;
    int columns = 0;
    int rows = 0;

    // "GameRotateTiles|Portraits/Pictures/3|4x4": the key in the records and saves files.
    std::string Text() const;
    // The puzzle `game` plays: its class, the picture the selection names (or the fallback
    // picture without one) and its grid.
    static ProgressKey Of(const GameWithTiles& game);
    // The picture path the board loads for theme and picture name.
    static std::string PicturePath(const std::string& theme, const std::string& picture);
};

}  // namespace Games
