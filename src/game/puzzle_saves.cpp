/*
 * Keeps unfinished games in a map by key and mirrors that map in one JSON file. The constructor
 * loads the file once, with CheckSaves as the gate for its shape, and lookups are then served from
 * memory. Put and Remove change the map first and then have Save write the whole map again, so the
 * file follows memory and is not read back. Save and CheckSaves have to agree on the format, or
 * the next start refuses what was written.
 */
#include "src/game/puzzle_saves.h"

#include <cmath>
#include <limits>

#include "engine/core/paths.h"
#include "src/util/json_file_store.h"

namespace Games {

namespace {

// The range is tested as long long, so 3000000000 is refused here and a later get<int> does not
// have to narrow it. An empty array passes.
bool IsIntArray(const nlohmann::json& a) {
    if (!a.is_array()) return false;
    for (const auto& v : a)
        if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int>::min() ||
            v.get<long long>() > std::numeric_limits<int>::max())
            return false;
    return true;
}

// {"saves": {KEY: {"board": [ints], "moves": [[kind, first, second], ...], "seconds": s}}}
// with kind 0 = a turn, 1 = a swap. Whether a save fits its board is the game's to say.
std::string CheckSaves(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("saves") || !doc["saves"].is_object())
        return "it is not an object with an object \"saves\"";
    for (const auto& [key, entry] : doc["saves"].items()) {
        const std::string where = "the save \"" + key + "\" ";
        if (!entry.is_object() || !entry.contains("board") || !IsIntArray(entry["board"]))
            return where + "lacks a board of whole numbers";
        if (!entry.contains("seconds") || !entry["seconds"].is_number() ||
            !std::isfinite(entry["seconds"].get<double>()) || entry["seconds"].get<double>() < 0)
            return where + "lacks a time";
        if (!entry.contains("moves") || !entry["moves"].is_array()) return where + "lacks moves";
        // The length is tested before m[0] is read, since [] gets through IsIntArray.
        for (const auto& m : entry["moves"])
            if (!IsIntArray(m) || m.size() != 3 || m[0].get<int>() < 0 || m[0].get<int>() > 1)
                return where + "holds a move that is not [kind, first, second]";
    }
    return {};
}

}  // namespace

std::filesystem::path PuzzleSaves::DefaultFile() {
    const std::filesystem::path dir = engine::paths::dataDir();
    return dir.empty() ? std::filesystem::path() : dir / FILE_NAME;
}

PuzzleSaves::PuzzleSaves(std::filesystem::path path) : file(std::move(path)) {
    // The loop below reads the fields without tests of its own and relies on CheckSaves for them.
    const auto doc = JsonFileStore::Load(file, BROKEN_NAME, CheckSaves, "saved games");
    if (!doc) return;
    for (const auto& [key, entry] : (*doc)["saves"].items()) {
        SavedGame game;
        game.board.cells = entry["board"].get<std::vector<int>>();
        game.seconds = entry["seconds"].get<double>();
        for (const auto& m : entry["moves"])
            game.moves.push_back({m[0].get<int>() == 0 ? Move::Kind::Turn : Move::Kind::Swap,
                                  m[1].get<int>(), m[2].get<int>()});
        saves[key] = std::move(game);
    }
}

// The pointer leads into the map: it outlives a Put of another key, but a Remove of its own key
// ends it.
const SavedGame* PuzzleSaves::Find(const std::string& key) const {
    const auto found = saves.find(key);
    return found != saves.end() ? &found->second : nullptr;
}

bool PuzzleSaves::Put(const std::string& key, const SavedGame& game) {
    saves[key] = game;
    return Save();
}

bool PuzzleSaves::Remove(const std::string& key) {
    if (saves.erase(key) == 0) return true;
    return Save();
}

bool PuzzleSaves::Save() const {
    // An explicit object, because a default json value is null and an empty map would then be
    // written as something CheckSaves refuses.
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [key, game] : saves) {
        nlohmann::json moves = nlohmann::json::array();
        for (const Move& m : game.moves)
            moves.push_back(
                nlohmann::json::array({m.kind == Move::Kind::Turn ? 0 : 1, m.first, m.second}));
        all[key] = {{"board", game.board.cells}, {"moves", moves}, {"seconds", game.seconds}};
    }
    return JsonFileStore::Save(file, {{"saves", all}}, "saved games");
}

}  // namespace Games
