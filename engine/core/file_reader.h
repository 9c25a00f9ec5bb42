#pragma once
// FileReader: read-only access to the game's bundled files (scenes, templates, pictures,
// sounds, fonts) by path relative to the assets folder, with '/' separators. engine/sdl
// provides one on SDL's file abstraction (which also reads from an Android package); the
// plain disk reader here serves tools and tests.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileReader {
public:
    virtual ~FileReader() = default;
    // The bytes of the file, or nullopt with `error` saying why.
    virtual std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                          std::string& error) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Names (not paths) of the files directly in `folder`, unsorted; empty when none.
    virtual std::vector<std::string> list(const std::string& folder) = 0;
};

class DiskFileReader : public FileReader {
public:
    explicit DiskFileReader(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                  std::string& error) override;
    bool exists(const std::string& path) override;
    std::vector<std::string> list(const std::string& folder) override;

private:
    std::filesystem::path root_;
};

}  // namespace engine
