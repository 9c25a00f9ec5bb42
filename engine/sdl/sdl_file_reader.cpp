/*
 * Reads files below a root folder through SDL_RWops, either whole with read or piece by piece
 * through the SdlFileStream that open returns. Each path from a caller is checked by
 * isSafeRelative before full joins it to the root. Failures come back as an empty result, with a
 * reason where the call takes an error string. list prefers a folder's ".index" and turns to the
 * file system only when that cannot be read.
 */
#include "engine/sdl/sdl_file_reader.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace engine {

namespace {
// A NUL is refused because c_str() would cut the name short there. Only a whole ".." component
// counts: "a/../b" is refused, "a..b" is allowed.
bool isSafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos)
        return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

// Owns the SDL_RWops and closes it. position_ mirrors where SDL's file stands, so that reads
// following one another need no seek.
class SdlFileStream : public FileStream {
public:
    SdlFileStream(SDL_RWops* rw, std::uint64_t size) : rw_(rw), size_(size) {}
    ~SdlFileStream() override { SDL_RWclose(rw_); }
    SdlFileStream(const SdlFileStream&) = delete;
    SdlFileStream& operator=(const SdlFileStream&) = delete;

    std::uint64_t size() const override { return size_; }
    size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::string& error) override {
        if (offset >= size_ || out.empty()) return 0;
        if (offset != position_ && SDL_RWseek(rw_, static_cast<Sint64>(offset), RW_SEEK_SET) !=
                                       static_cast<Sint64>(offset)) {
            error = SDL_GetError();
            // After a failed seek the real position is unknown. This value cannot equal an offset
            // below size_, so the next read is forced to seek.
            position_ = ~std::uint64_t(0);
            return 0;
        }
        // Clips the request to the file's end: 256 bytes at offset 900 of a 1000-byte file become
        // 100.
        const size_t want =
            static_cast<size_t>(std::min<std::uint64_t>(out.size(), size_ - offset));
        size_t got = 0;
        // SDL may deliver less than asked, so reading goes on until the request is filled or
        // nothing more comes.
        while (got < want) {
            const size_t n = SDL_RWread(rw_, out.data() + got, 1, want - got);
            if (n == 0) break;
            got += n;
        }
        position_ = offset + got;
        // A partial read counts as success; only one that delivers nothing sets the error. Reading
        // at or past the end returned 0 earlier without touching it, which lets a caller tell the
        // two apart.
        if (got == 0) error = "short read";
        return got;
    }

private:
    SDL_RWops* rw_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};
}  // namespace

SdlFileReader::SdlFileReader(std::string root) : root_(std::move(root)) {
    // An empty root stays empty, since adding '/' would turn relative paths into absolute ones.
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

std::string SdlFileReader::full(const std::string& path) const {
    return root_ + path;
}

std::optional<std::vector<std::uint8_t>> SdlFileReader::read(const std::string& path,
                                                             std::string& error) {
    if (!isSafeRelative(path)) {
        error = "path leaves the assets folder";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromFile(full(path).c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(rw);
    std::vector<std::uint8_t> bytes;
    // An empty file skips the loop and gives an empty vector, which is a success and not nullopt.
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < bytes.size()) {
            const size_t n = SDL_RWread(rw, bytes.data() + got, 1, bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
        if (got != bytes.size()) {
            error = "short read";
            SDL_RWclose(rw);
            return std::nullopt;
        }
    }
    SDL_RWclose(rw);
    return bytes;
}

std::unique_ptr<FileStream> SdlFileReader::open(const std::string& path, std::string& error) {
    if (!isSafeRelative(path)) {
        error = "path leaves the assets folder";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(full(path).c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        error = SDL_GetError();
        SDL_RWclose(rw);
        return nullptr;
    }
    return std::make_unique<SdlFileStream>(rw, static_cast<std::uint64_t>(size));
}

bool SdlFileReader::exists(const std::string& path) {
    if (!isSafeRelative(path)) return false;
    SDL_RWops* rw = SDL_RWFromFile(full(path).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::vector<std::string> SdlFileReader::list(const std::string& folder) {
    std::vector<std::string> out;
    // An empty folder name means the root itself, though isSafeRelative would refuse it.
    if (!folder.empty() && !isSafeRelative(folder)) return out;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::string error;
    if (auto index = read(prefix + ".index", error)) {
        std::istringstream lines(std::string(index->begin(), index->end()));
        // Blank lines are dropped, and so are entries with a '/', since a listing holds only names
        // directly in the folder.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.find('/') == std::string::npos) out.push_back(line);
        return out;
    }
    // With the error_code overloads a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(full(prefix), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().filename().string());
    return out;
}

}  // namespace engine
