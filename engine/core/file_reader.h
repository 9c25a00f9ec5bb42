#pragma once
// FileReader: read-only access to the game's bundled files (scenes, templates, pictures,
// sounds, fonts) by path relative to the assets folder, with '/' separators. engine/sdl
// provides one on SDL's file abstraction (which also reads from an Android package); the
// plain disk reader here serves tools and tests.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// One open file, read in pieces at any offset (a streamed sound reads its file as it plays).
class FileStream {
public:
    virtual ~FileStream() = default;
    // The file's size in bytes.
    virtual std::uint64_t size() const = 0;
    // Reads up to out.size() bytes from `offset`; returns how many it read (fewer at the end
    // of the file; 0 with `error` set when the read fails).
    virtual size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out,
                          std::string& error) = 0;
};

// A FileStream over bytes already in memory.
class MemoryFileStream : public FileStream {
public:
    explicit MemoryFileStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::string& error) override;

private:
    std::vector<std::uint8_t> bytes_;
};

class FileReader {
public:
    virtual ~FileReader() = default;
    // The bytes of the file, or nullopt with `error` saying why.
    virtual std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                          std::string& error) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Names (not paths) of the files directly in `folder`, unsorted; empty when none.
    virtual std::vector<std::string> list(const std::string& folder) = 0;
    // The file opened for reading in pieces, or nullptr with `error` saying why. The stream
    // does not need the reader once opened. This default reads the whole file into memory;
    // readers that can seek override it.
    virtual std::unique_ptr<FileStream> open(const std::string& path, std::string& error);
};

class DiskFileReader : public FileReader {
public:
    explicit DiskFileReader(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    std::optional<std::vector<std::uint8_t>> read(const std::string& path,
                                                  std::string& error) override;
    bool exists(const std::string& path) override;
    std::vector<std::string> list(const std::string& folder) override;
    std::unique_ptr<FileStream> open(const std::string& path, std::string& error) override;

private:
    std::filesystem::path root_;
};

}  // namespace engine
