#pragma once
// Shared by the reliability tests: temporary folders, work done in a forked child (for
// file-size limits, private mounts and kills that must not touch the test process), small
// filesystems mounted in a private mount namespace, and a copy of the game's assets folder
// in which single files can be replaced by broken ones.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace reliability {

// A fresh folder (under `parent`, /tmp by default), removed with everything in it.
class TempFolder : public test_support::TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& parent = "/tmp")
        : test_support::TempFolder("pt-reliability", parent) {}
};

// Runs `work` in a forked child and returns what it reports: an empty string when all was
// well, else the child's own account of what went wrong (or how it died).
std::string inChild(const std::function<std::string()>& work);

// In a child only: moves it into a mount namespace of its own and mounts a tmpfs of
// `kib` KiB at `where` (read-only when asked). False, with `why`, when the system does not
// allow it (no privileges, no namespaces).
bool mountPrivateTmpfs(const std::filesystem::path& where, int kib, bool readOnly,
                       std::string& why);
// Whether mountPrivateTmpfs works here (tried once, in a child).
bool privateMountsWork(std::string& why);

// In a child only: when it runs as root, hands `folder` (and everything in it) to the
// unprivileged user "nobody" and becomes that user, so that file permissions bind it as they
// bind a player. True when the child runs unprivileged afterwards; false with `why`.
bool dropRootKeeping(const std::filesystem::path& folder, std::string& why);

// Fills the filesystem holding `folder` until a write fails; the number of bytes written.
long fillFilesystem(const std::filesystem::path& folder);

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);
// The names of the entries of `folder`, sorted.
std::vector<std::string> entries(const std::filesystem::path& folder);

// A copy of an assets folder made of folders and symbolic links to the original files, in
// which files can be replaced or removed without touching the original.
class AssetsCopy {
public:
    explicit AssetsCopy(const std::filesystem::path& original);
    const std::filesystem::path& path() const { return folder_.path(); }
    // `relative` (e.g. "resources/Sounds/turn.wav") becomes a real file holding `bytes`.
    void replace(const std::string& relative, const std::string& bytes);
    void remove(const std::string& relative);
    // The original bytes of `relative`.
    std::string original(const std::string& relative) const;

private:
    std::filesystem::path original_;
    TempFolder folder_;
};

}  // namespace reliability
