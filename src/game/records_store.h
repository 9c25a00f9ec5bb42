#pragma once
// Games::RecordsStore: the player's bests, per puzzle type, picture and grid (ProgressKey):
// the best time and the fewest moves, each from whichever game set it. Kept in
// records.json of the data folder (JsonFileStore: atomic writes; a broken file is reported
// once, moved aside as records.broken, and play goes on with empty records).
#include <filesystem>
#include <map>
#include <string>

namespace Games {

struct PuzzleRecord {
    double bestSeconds = 0;
    int fewestMoves = 0;
};

// What a won game did to its record.
struct RecordOutcome {
    PuzzleRecord best;          // the record after this game
    bool newBestTime = false;   // this game set the best time (also the first win)
    bool newBestMoves = false;  // this game set the fewest moves (also the first win)
    bool IsNewBest() const { return newBestTime || newBestMoves; }
};

class RecordsStore {
public:
    static constexpr const char* FILE_NAME = "records.json";
    static constexpr const char* BROKEN_NAME = "records.broken";

    // The records in `file`, read now; an empty path keeps them in memory only.
    explicit RecordsStore(std::filesystem::path file);
    // The records file of the data folder.
    static std::filesystem::path DefaultFile();

    const PuzzleRecord* Find(const std::string& key) const;
    // A won game of `seconds` and `moves`: the record keeps the better of each and is saved
    // when it changed.
    RecordOutcome Submit(const std::string& key, double seconds, int moves);
    size_t Count() const { return records.size(); }

private:
    bool Save() const;

    std::filesystem::path file;
    std::map<std::string, PuzzleRecord> records;
};

}  // namespace Games
