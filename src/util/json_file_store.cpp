/*
 * Reads and writes one JSON document per file and reports failures through the log and the return
 * value. Load gathers the reason for a failure in one text, whichever step found it; a reason that
 * is not empty leads to FreeBrokenPath, the move aside and the log entry. Save does the same with
 * its own error text and leaves the replacing of the file to the atomic write.
 */
#include "src/util/json_file_store.h"

#include <system_error>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace JsonFileStore {

namespace fs = std::filesystem;

fs::path FreeBrokenPath(const fs::path& folder, const std::string& brokenName) {
    fs::path candidate = folder / brokenName;
    std::error_code ec;
    // An error while looking counts as a name in use, so a file that may be there is not chosen as
    // the target. With "b" and "b.1" present, n = 1 tries "b.1", n = 2 tries "b.2", and that one
    // is returned.
    for (int n = 1; fs::exists(candidate, ec) || ec; ++n) {
        if (ec && n > 1000) break;  // a folder that cannot be looked at: give up naming
        candidate = folder / (brokenName + "." + std::to_string(n));
    }
    return candidate;
}

std::optional<nlohmann::json> Load(const fs::path& file, const std::string& brokenName,
                                   const Check& check, const std::string& what) {
    if (file.empty()) return std::nullopt;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // This test comes before the one on `ec`, because status() may set `ec` for a missing file
    // too, and a first start would then be logged as a broken file.
    if (status.type() == fs::file_type::not_found) return std::nullopt;

    std::string problem;
    std::string text;
    nlohmann::json doc;
    if (ec) {
        problem = ec.message();
    } else if (engine::files::tryReadText(file, text, problem)) {
        try {
            doc = nlohmann::json::parse(text);
            if (check) problem = check(doc);
        } catch (const nlohmann::json::exception& e) {
            problem = std::string("bad JSON: ") + e.what();
        }
    }
    if (problem.empty()) return doc;

    const fs::path aside = FreeBrokenPath(file.parent_path(), brokenName);
    std::string moved;
    // Only a regular file is moved. A folder of that name, for example, stays where it is, and the
    // message then says nothing about moving.
    if (fs::is_regular_file(file, ec)) {
        fs::rename(file, aside, ec);
        moved = ec ? "; it could not be moved aside (" + ec.message() + ")"
                   : "; it was moved aside to " + aside.string();
    }
    engine::log::error("The " + what + " file " + file.string() + " is broken (" + problem + ")" +
                       moved + "; play goes on without the " + what + " it held");
    return std::nullopt;
}

bool Save(const fs::path& file, const nlohmann::json& doc, const std::string& what) {
    if (file.empty()) return false;
    std::string error;
    std::string text;
    try {
        // dump() throws on a string that is not valid UTF-8. The reason caught below keeps the
        // write from starting, so the old file stays as it was.
        text = doc.dump(1) + "\n";
    } catch (const nlohmann::json::exception& e) {
        error = std::string("it cannot be written as JSON: ") + e.what();
    }
    if (error.empty() && engine::files::tryWriteTextAtomic(file, text, error)) return true;
    engine::log::error("The " + what + " file " + file.string() + " cannot be written (" + error +
                       "); the change is kept until the game ends");
    return false;
}

}  // namespace JsonFileStore
