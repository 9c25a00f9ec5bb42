/*
 * Checks file names and wraps the engine's file calls so that a failure they report by return
 * value becomes a PersistenceError. A name goes through FileNameProblem, which gives the reason
 * for a refusal, and CheckFileName turns that reason into the exception. The operations on whole
 * paths do not check names, so a path made from a caller's text should come from FileInFolder
 * first.
 */
#include "src/util/persistence_files.h"

#include <string>

#include "engine/core/files.h"

namespace {

// A name as it can be shown in a message: NUL and other control characters are escaped.
std::string Printable(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters. As unsigned values they are copied unchanged, which keeps UTF-8 names
        // readable, while a line feed is shown as \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

bool HasDotDotStep(std::string_view name) {
    std::size_t begin = 0;
    while (begin <= name.size()) {
        std::size_t end = name.find_first_of("/\\", begin);
        if (end == std::string_view::npos) end = name.size();
        // Whole parts between separators are compared, so "a..b" passes while "a/.." is caught at
        // its second part. The last part ends at the size of the name, which puts `begin` beyond
        // it and ends the loop.
        if (name.substr(begin, end - begin) == "..") return true;
        begin = end + 1;
    }
    return false;
}

// Why `name` cannot be used as a file name inside a folder, or nullptr when it can.
const char* FileNameProblem(std::string_view name) {
    // The empty name must be ruled out first, because front() below needs a character.
    if (name.empty()) return "it is empty";
    if (name.find('\0') != std::string_view::npos) return "it contains a NUL character";
    // has_root_path() adds the platform's own forms, such as a drive letter on Windows; the two
    // characters are tested directly because a backslash is no root elsewhere.
    if (name.front() == '/' || name.front() == '\\' ||
        std::filesystem::path(std::string(name)).has_root_path()) {
        return "it is an absolute path";
    }
    // Comes before the separator test so that "../x" is reported as climbing out, the more telling
    // reason. It also catches a bare "..", which contains no separator.
    if (HasDotDotStep(name)) return "it climbs out of its folder through \"..\"";
    if (name.find_first_of("/\\") != std::string_view::npos) return "it contains a path separator";
    if (name == ".") return "it names the folder itself";
    return nullptr;
}

}  // namespace

void PersistenceFiles::CheckFileName(std::string_view name, std::string_view where,
                                     std::string_view origin) {
    const char* problem = FileNameProblem(name);
    if (problem == nullptr) return;
    std::string message =
        std::string(where) + ": refused the file name \"" + Printable(name) + "\"";
    // The origin can contain the same refused characters as the name, so it is escaped as well.
    if (!origin.empty()) message += " (" + Printable(origin) + ")";
    message += ": " + std::string(problem) + "; a file name must stay inside its folder";
    throw PersistenceError(message);
}

std::filesystem::path PersistenceFiles::FileInFolder(const std::filesystem::path& folder,
                                                     std::string_view folderRole,
                                                     std::string_view fileName,
                                                     std::string_view where) {
    // The name is checked before the folder, so a bad name is reported as such even when there is
    // no folder.
    CheckFileName(fileName, where);
    if (folder.empty()) {
        throw PersistenceError(std::string(where) + ": there is no " + std::string(folderRole) +
                               " to hold \"" + Printable(fileName) + "\" (see the log for why)");
    }
    return folder / std::string(fileName);
}

void PersistenceFiles::WriteText(const std::filesystem::path& file, std::string_view text,
                                 std::string_view where) {
    std::string error;
    // The helper reports failure by its return value and puts the reason into `error`; the
    // operation and the path are added here.
    if (!engine::files::tryWriteTextAtomic(file, text, error)) {
        throw PersistenceError(std::string(where) + ": cannot write " + file.string() + ": " +
                               error);
    }
}

std::string PersistenceFiles::ReadText(const std::filesystem::path& file, std::string_view where) {
    std::string text;
    std::string error;
    if (!engine::files::tryReadText(file, text, error)) {
        throw PersistenceError(std::string(where) + ": cannot read " + file.string() + ": " +
                               error);
    }
    return text;
}

void PersistenceFiles::Delete(const std::filesystem::path& file, std::string_view where) {
    std::string error;
    if (!engine::files::tryRemove(file, error))
        throw PersistenceError(std::string(where) + ": " + error);
}

void PersistenceFiles::Move(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::string_view where) {
    std::string error;
    // Whether `to` exists is not looked at here. A caller that must keep an existing file tests
    // for it beforehand, as IOUtils::RenameSaveFile does.
    if (!engine::files::tryMove(from, to, error))
        throw PersistenceError(std::string(where) + ": " + error);
}
