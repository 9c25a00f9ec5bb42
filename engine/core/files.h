#pragma once
// Plain file helpers for the per-user folders: UTF-8 text read and write, exists, delete,
// move. Writes are atomic: a temp file beside the target, flushed, then renamed over it.
// Errors are reported on the log with the path and the reason; nothing throws.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// The whole file as bytes; a missing file is an error too (check exists() first when
// absence is normal).
std::optional<std::string> readText(const std::filesystem::path& file);
// Creates the parent folder when missing. The temp file is written, fsync'ed and renamed
// over `file`, so a crash leaves either the old or the new contents; on failure the temp
// file is removed and the old file is untouched.
bool writeTextAtomic(const std::filesystem::path& file, std::string_view text);
// False for a missing file; an error while looking (e.g. no permission) is reported.
bool exists(const std::filesystem::path& file);
// True when the file is gone afterwards (a missing file counts); folders are refused.
bool remove(const std::filesystem::path& file);
// Renames `from` to `to`, replacing `to`; creates the parent folder of `to` when missing.
// Across filesystems it copies atomically and then removes `from`.
bool move(const std::filesystem::path& from, const std::filesystem::path& to);

// The same reads, writes, deletes and moves without logging: on failure they return false
// and set `error` to the reason, for callers that report in their own words (the
// preference store, the save files).
bool tryReadText(const std::filesystem::path& file, std::string& out, std::string& error);
bool tryWriteTextAtomic(const std::filesystem::path& file, std::string_view text,
                        std::string& error);
bool tryRemove(const std::filesystem::path& file, std::string& error);
bool tryMove(const std::filesystem::path& from, const std::filesystem::path& to,
             std::string& error);

// How many atomic writes have succeeded in this process: a platform whose files live in
// memory until written through (the browser's persistent storage) syncs when it grows.
std::uint64_t filesWritten();

}  // namespace engine::files
