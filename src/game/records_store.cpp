/*
 * Holds the best time and the fewest moves per key in a map, which the constructor fills from a
 * JSON file and Save writes back whole. After loading, records change in Submit: it compares a
 * finished game with the stored one, updates the two values independently and saves only on an
 * improvement. CheckRecords sets the format that Save has to produce.
 */
#include "src/game/records_store.h"

#include <cmath>
#include <limits>

#include "engine/core/paths.h"
#include "src/util/json_file_store.h"

namespace Games {

namespace {

// {"records": {KEY: {"bestSeconds": 12.5, "fewestMoves": 20}, ...}}
std::string CheckRecords(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("records") || !doc["records"].is_object())
        return "it is not an object with an object \"records\"";
    for (const auto& [key, entry] : doc["records"].items()) {
        // bestSeconds may be a whole number, but a fewestMoves written as 20.0 counts as a float
        // and is refused.
        if (!entry.is_object() || !entry.contains("bestSeconds") ||
            !entry.contains("fewestMoves") || !entry["bestSeconds"].is_number() ||
            !entry["fewestMoves"].is_number_integer())
            return "the record \"" + key + "\" lacks a number bestSeconds or fewestMoves";
        const double seconds = entry["bestSeconds"].get<double>();
        // Read wider than int, so 3000000000 reaches the range test below unchanged.
        const auto moves = entry["fewestMoves"].get<long long>();
        if (!std::isfinite(seconds) || seconds < 0 || moves < 0 ||
            moves > std::numeric_limits<int>::max())
            return "the record \"" + key + "\" holds a time or a move count out of range";
    }
    return {};
}

}  // namespace

std::filesystem::path RecordsStore::DefaultFile() {
    const std::filesystem::path dir = engine::paths::dataDir();
    return dir.empty() ? std::filesystem::path() : dir / FILE_NAME;
}

RecordsStore::RecordsStore(std::filesystem::path path) : file(std::move(path)) {
    const auto doc = JsonFileStore::Load(file, BROKEN_NAME, CheckRecords, "records");
    if (!doc) return;
    for (const auto& [key, entry] : (*doc)["records"].items())
        records[key] = {entry["bestSeconds"].get<double>(), entry["fewestMoves"].get<int>()};
}

const PuzzleRecord* RecordsStore::Find(const std::string& key) const {
    const auto found = records.find(key);
    return found != records.end() ? &found->second : nullptr;
}

RecordOutcome RecordsStore::Submit(const std::string& key, double seconds, int moves) {
    RecordOutcome outcome;
    const auto found = records.find(key);
    if (found == records.end()) {
        outcome.best = {seconds, moves};
        outcome.newBestTime = outcome.newBestMoves = true;
        records[key] = outcome.best;
    } else {
        PuzzleRecord& best = found->second;
        // Strictly less, so a tie is no new best. With 40 s and 20 moves stored, a game of 35 s
        // and 25 moves leaves 35 s and 20 moves and sets newBestTime alone.
        outcome.newBestTime = seconds < best.bestSeconds;
        outcome.newBestMoves = moves < best.fewestMoves;
        if (outcome.newBestTime) best.bestSeconds = seconds;
        if (outcome.newBestMoves) best.fewestMoves = moves;
        outcome.best = best;
    }
    // The outcome describes the record in memory; whether the write worked is not part of it.
    if (outcome.IsNewBest()) Save();
    return outcome;
}

bool RecordsStore::Save() const {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [key, record] : records)
        all[key] = {{"bestSeconds", record.bestSeconds}, {"fewestMoves", record.fewestMoves}};
    return JsonFileStore::Save(file, {{"records", all}}, "records");
}

}  // namespace Games
