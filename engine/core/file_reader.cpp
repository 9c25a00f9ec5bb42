#include "engine/core/file_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {
// Paths come from scene files: keep them inside the assets folder.
bool isSafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}
}  // namespace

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
    if (!folder.empty() && !isSafeRelative(folder)) return out;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(root_ / folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().filename().string());
    return out;
}

}  // namespace engine
