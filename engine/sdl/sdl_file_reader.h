#pragma once
// SdlFileReader: the game's bundled files read through SDL's file abstraction, so the same
// code reads from a folder on a desktop and from an Android package. Paths are relative to
// the assets root, with '/' separators, and may not leave it.
//
// Listing a folder: SDL cannot list a package's folders, so a folder may carry an index
// file ".index" (one file name a line, written by the build); without one the folder is
// listed from the file system, which works wherever the root is a real folder.
#include <string>

#include "engine/core/file_reader.h"

namespace engine {

class SdlFileReader : public FileReader {
public:
    explicit SdlFileReader(std::string root);  // "" reads paths as they are
    const std::string& root() const { return root_; }

    std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                  std::string& error) override;
    bool exists(const std::string& path) override;
    std::vector<std::string> list(const std::string& folder) override;
    // Keeps SDL's file open and reads it where asked (also inside an Android package).
    std::unique_ptr<FileStream> open(const std::string& path, std::string& error) override;

private:
    std::string full(const std::string& path) const;
    std::string root_;
};

}  // namespace engine
