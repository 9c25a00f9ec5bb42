/*
 * Keeps integer settings in a map and mirrors them to one JSON file. The file is read only in
 * open, which parses it into the map; lookups use the map alone. Setters and deletions change the
 * map first and then call save, which rewrites the whole file, so a failed write leaves memory
 * ahead of the disk.
 */
#include "engine/core/preferences.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Values = std::map<std::string, int, std::less<>>;

// The unsigned test comes first because is_number_integer is also true for unsigned values, and
// reading a huge one as int64 would wrap. 3000000000 is refused as above the int range, and 1.0 is
// refused because JSON stores it as a float.
std::optional<int> asInt(const nlohmann::json& value) {
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(highest)) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < lowest || v > highest) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

// Fills `out` from the file's text; returns why the text is not a preference file, or an
// empty string when it is.
std::string parseValues(const std::string& text, Values& out) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // parse_error, or out_of_range for a number too large for a double ("1e999").
        return std::string("bad JSON: ") + e.what();
    }
    if (!doc.is_object()) return "it is not a JSON object of key -> integer";
    // Collected apart from `out`, so a bad value halfway through leaves the caller's map
    // untouched.
    Values values;
    for (const auto& [key, value] : doc.items()) {
        const std::optional<int> v = asInt(value);
        if (!v) return "the value of \"" + key + "\" is not an integer in the int range";
        values.emplace(key, *v);
    }
    out = std::move(values);
    return {};
}

// The JSON writer refuses text that is not UTF-8, so such a key could never be saved.
bool isValidKey(std::string_view key) {
    try {
        (void)nlohmann::json(std::string(key)).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

Preferences& Preferences::shared() {
    static Preferences store;
    return store;
}

void Preferences::open(const std::filesystem::path& file) {
    file_ = file;
    values_.clear();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // A missing file may set ec as well, so the type is tested before ec; the other order would
    // report a first run as an error.
    if (status.type() == std::filesystem::file_type::not_found) return;  // first run

    std::string problem;
    std::string text;
    if (ec) {
        problem = ec.message();
    } else if (files::tryReadText(file, text, problem)) {
        problem = parseValues(text, values_);
    }
    if (!problem.empty()) {
        values_.clear();
        log::error("engine::Preferences::open(): " + file.string() + " is unreadable (" + problem +
                   "); the preferences start empty and the file is replaced at the "
                   "next change");
    }
}

// Nothing is saved here, since each change already attempted its own write.
void Preferences::close() {
    file_.clear();
    values_.clear();
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int Preferences::getInt(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    return found != values_.end() ? found->second : fallback;
}

bool Preferences::setInt(std::string_view key, int value) {
    if (!isValidKey(key)) {
        log::error("engine::Preferences::setInt(): the key is not valid UTF-8; nothing is stored");
        return false;
    }
    // std::less<> lets the map be searched by string_view; a std::string is built only when a new
    // key is inserted.
    const auto found = values_.find(key);
    if (found != values_.end()) {
        found->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    return save();
}

// Works in two passes: the first checks each key and looks for a difference, the second stores. A
// bad last key therefore can't leave earlier entries changed. If a key is listed twice, the later
// value wins.
bool Preferences::setInts(std::initializer_list<std::pair<std::string_view, int>> entries) {
    bool changed = false;
    for (const auto& [key, value] : entries) {
        if (!isValidKey(key)) {
            log::error(
                "engine::Preferences::setInts(): a key is not valid UTF-8; nothing is stored");
            return false;
        }
        const auto found = values_.find(key);
        changed = changed || found == values_.end() || found->second != value;
    }
    if (!changed) return true;
    for (const auto& [key, value] : entries) {
        if (const auto found = values_.find(key); found != values_.end())
            found->second = value;
        else
            values_.emplace(std::string(key), value);
    }
    return save();
}

bool Preferences::deleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return true;
    values_.erase(found);
    return save();
}

// The file itself stays and then holds an empty JSON object, which open reads back as no values.
bool Preferences::deleteAll() {
    values_.clear();
    return save();
}

bool Preferences::save() {
    if (file_.empty()) return true;
    // Made an object explicitly: a default json is null, so an empty map would be written as
    // "null", which parseValues refuses. dump throws on keys that are not UTF-8, which is why the
    // setters check them before storing.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    std::string error;
    if (files::tryWriteTextAtomic(file_, doc.dump(2) + "\n", error)) return true;
    log::error("engine::Preferences: cannot save " + file_.string() + ": " + error +
               "; the change is kept in memory only");
    return false;
}

}  // namespace engine
