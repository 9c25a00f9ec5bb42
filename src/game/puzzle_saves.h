#pragma once
// Games::PuzzleSaves: unsolved games the player left, at most one per puzzle type, picture
// and grid (ProgressKey): the board, the moves made (so undo reaches back into them) and the
// time. Kept in saves.json of the data folder (JsonFileStore: atomic writes; a broken file
// is reported once and moved aside as saves.broken).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/game/game_move.h"

namespace Games {

struct SavedGame {
    BoardState board;
    std::vector<Move> moves;
    double seconds = 0;
};

class PuzzleSaves {
public:
    static constexpr const char* FILE_NAME = "saves.json";
    static constexpr const char* BROKEN_NAME = "saves.broken";

    // The saves in `file`, read now; an empty path keeps them in memory only.
    explicit PuzzleSaves(std::filesystem::path file);
    static std::filesystem::path DefaultFile();

    const SavedGame* Find(const std::string& key) const;
    // Replaces the save of `key` and writes the file.
    bool Put(const std::string& key, const SavedGame& game);
    // Removes the save of `key` (writing the file only when there was one).
    bool Remove(const std::string& key);

private:
    bool Save() const;

    std::filesystem::path file;
    std::map<std::string, SavedGame> saves;
};

}  // namespace Games
