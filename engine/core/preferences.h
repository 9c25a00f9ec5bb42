#pragma once
// Persistent key -> integer preference store (the player's settings).
// Every write goes to disk at once and atomically (temp file, flush, rename), so a crash
// never leaves a half-written file. An unreadable or corrupt file is reported once, read
// as empty and replaced at the next write; a failed write is reported and the old file
// stays intact.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Preferences {
public:
    // The process-wide store the game reads and writes.
    static Preferences& shared();

    // Binds the store to `file` and reads it; the values held before are replaced by the
    // file's. A missing file is a first run: empty, nothing reported. The file is a JSON
    // object of key -> integer (in the int range). Until opened, the store lives in memory
    // only (writes are kept, nothing is saved, and they report success).
    void open(const std::filesystem::path& file);
    // Unbinds the store and forgets its values (the file keeps them).
    void close();
    const std::filesystem::path& file() const { return file_; }

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key, int fallback = 0) const;
    // Returns false when the value could not be saved (it is still kept in memory). A key
    // that is not valid UTF-8 cannot be written as JSON: it is refused, reported and not kept.
    bool setInt(std::string_view key, int value);
    // Several values in one save (all or, for a key that is not valid UTF-8, none of them):
    // values that belong together, such as a window's place and size, land in the file
    // together. Writes nothing when every value is already there.
    bool setInts(std::initializer_list<std::pair<std::string_view, int>> entries);
    // Like setInt: false only when the change could not be saved. Deleting a key that is not
    // there changes nothing and writes nothing.
    bool deleteKey(std::string_view key);
    bool deleteAll();

    const std::map<std::string, int, std::less<>>& values() const { return values_; }

private:
    bool save();

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
