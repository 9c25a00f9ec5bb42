/*
 * Gives read access to files by path, either whole or in pieces through a stream. Reads, listings,
 * existence checks and opens on disk first pass the path through one check that keeps it under the
 * root folder, and only then join it to the root. Opening on disk hands the C file handle to a
 * stream that seeks and reads on demand, while the base reader's open loads the bytes and serves
 * them from memory. Failures come back as an empty result with the reason in the error string.
 */
#include "engine/core/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {
// Paths come from scene files: keep them inside the assets folder.
bool isSafeRelative(const std::string& path) {
    // A leading slash would make the join with the root drop the root altogether, and an embedded
    // zero byte would cut the path short once it is passed on as a C string.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    // Compared part by part, so "a..b/c" passes while "a/../b" is refused even though it would end
    // up inside.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}
// A file of the disk, read with stdio (buffered, so many small reads stay cheap).
class DiskFileStream : public FileStream {
public:
    // Takes ownership of the open handle, which the destructor closes; copying is deleted so that
    // it is closed only once.
    DiskFileStream(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
    ~DiskFileStream() override { std::fclose(file_); }
    DiskFileStream(const DiskFileStream&) = delete;
    DiskFileStream& operator=(const DiskFileStream&) = delete;

    std::uint64_t size() const override { return size_; }
    size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::string& error) override {
        if (offset >= size_ || out.empty()) return 0;
        // Reads that follow on from each other skip the seek, which keeps the stdio buffer useful.
        if (offset != position_ && std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
            error = std::strerror(errno);
            // After a failed seek the real position is unknown; this value matches no offset below
            // the size, so the next read has to seek again.
            position_ = ~std::uint64_t(0);
            return 0;
        }
        // Clamped to the end: with size 100, offset 90 and room for 32 bytes, 10 are asked for and
        // the position becomes 100.
        const size_t want =
            static_cast<size_t>(std::min<std::uint64_t>(out.size(), size_ - offset));
        const size_t got = std::fread(out.data(), 1, want, file_);
        position_ = offset + got;
        if (got == 0) error = std::ferror(file_) ? "read failed" : "unexpected end of file";
        return got;
    }

private:
    std::FILE* file_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

}  // namespace

size_t MemoryFileStream::readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::string&) {
    // Checked before the subtraction below, which would otherwise wrap around for an offset past
    // the end.
    if (offset >= bytes_.size()) return 0;
    const size_t n = std::min<size_t>(out.size(), bytes_.size() - static_cast<size_t>(offset));
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
    return n;
}

std::unique_ptr<FileStream> FileReader::open(const std::string& path, std::string& error) {
    // The bytes are moved into the stream, so it stays valid without the reader.
    auto bytes = read(path, error);
    if (!bytes) return nullptr;
    return std::make_unique<MemoryFileStream>(std::move(*bytes));
}

std::optional<std::vector<std::uint8_t>> DiskFileReader::read(const std::string& path,
                                                              std::string& error) {
    if (!isSafeRelative(path)) {
        error = "path leaves the assets folder";
        return std::nullopt;
    }
    std::ifstream in(root_ / path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) {
        error = "read failed";
        return std::nullopt;
    }
    return bytes;
}

bool DiskFileReader::exists(const std::string& path) {
    std::error_code ec;
    return isSafeRelative(path) && std::filesystem::is_regular_file(root_ / path, ec);
}

std::vector<std::string> DiskFileReader::list(const std::string& folder) {
    std::vector<std::string> out;
    // An empty folder name means the root itself, which the path check would refuse.
    if (!folder.empty() && !isSafeRelative(folder)) return out;
    std::error_code ec;
    // The error-code overloads keep a missing or unreadable folder from throwing; the loop ends
    // and returns the names gathered so far.
    for (auto it = std::filesystem::directory_iterator(root_ / folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().filename().string());
    return out;
}

std::unique_ptr<FileStream> DiskFileReader::open(const std::string& path, std::string& error) {
    if (!isSafeRelative(path)) {
        error = "path leaves the assets folder";
        return nullptr;
    }
    std::error_code ec;
    const std::filesystem::path file = root_ / path;
    // The size is taken once here and bounds every later read of the stream.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return nullptr;
    }
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<DiskFileStream>(f, size);
}

}  // namespace engine
