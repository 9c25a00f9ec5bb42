#pragma once
// JsonFileStore: one JSON document kept in a file of the data folder, the way the player's
// records and saved games are kept. Writes are atomic (a temporary file beside it, flushed,
// renamed over it: engine::files::writeTextAtomic, as the preferences do), so a crash or a
// kill leaves the old file or the new one, never a half-written one.
//
// A missing file reads as nothing, silently. A file that cannot be read, is not JSON, or
// that the caller's check refuses, is broken: it is reported once on the log (the file and
// the reason), moved aside to `brokenName` in the same folder (never over an earlier broken
// copy: then `brokenName`.1, .2, ...) and reads as nothing, so that play goes on and the
// next write starts a good file.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace JsonFileStore {

// Returns why `doc` is not what the file should hold, or an empty text when it is.
using Check = std::function<std::string(const nlohmann::json& doc)>;

// `what` names the content in messages ("records").
std::optional<nlohmann::json> Load(const std::filesystem::path& file, const std::string& brokenName,
                                   const Check& check, const std::string& what);
// False, after one error naming the file and the reason, when it cannot be written.
bool Save(const std::filesystem::path& file, const nlohmann::json& doc, const std::string& what);
// The first of `brokenName`, `brokenName`.1, ... that does not exist in `folder`.
std::filesystem::path FreeBrokenPath(const std::filesystem::path& folder,
                                     const std::string& brokenName);

}  // namespace JsonFileStore
