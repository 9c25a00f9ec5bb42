#pragma once
// PersistenceFiles: the file operations behind XMLSerialization and IOUtils, on top of
// engine::files, turning every failure into a PersistenceError that starts with `where`
// (the public operation the caller used) and carries the path and the reason.
#include <filesystem>
#include <string>
#include <string_view>

#include "src/util/persistence_error.h"

class PersistenceFiles {
public:
    PersistenceFiles() = delete;

    // Refuses a file name that would not name a file directly inside its folder: empty,
    // ".", "..", a NUL, an absolute path, a ".." step or any other path separator ('/' or
    // '\'). `origin`, when given, says where the name came from (for the message).
    static void CheckFileName(std::string_view name, std::string_view where,
                              std::string_view origin = {});

    // `folder` / `fileName` after CheckFileName. An empty `folder` means the platform found
    // no such folder (it says why on the log); `folderRole` names it in the message.
    static std::filesystem::path FileInFolder(const std::filesystem::path& folder,
                                              std::string_view folderRole,
                                              std::string_view fileName, std::string_view where);

    // Replaces the file atomically: a crash or a failed write leaves the old file as it was.
    static void WriteText(const std::filesystem::path& file, std::string_view text,
                          std::string_view where);
    // The file's bytes as they are.
    static std::string ReadText(const std::filesystem::path& file, std::string_view where);
    // Deletes the file; a missing file is no failure.
    static void Delete(const std::filesystem::path& file, std::string_view where);
    // Renames `from` to `to`, replacing `to`.
    static void Move(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string_view where);
};
