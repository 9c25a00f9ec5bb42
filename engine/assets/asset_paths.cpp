/*
 * Both checks judge the text alone and never look at the disk, so a name that passes may still not
 * exist.
 */
#include "engine/assets/asset_paths.h"

namespace engine {

bool isSafeResourcePath(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // Without another '/' the length is huge and substr stops at the end. After a trailing
        // '/', as in "a/", start equals the size and the part is empty, so it is refused.
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool isSafeSceneName(std::string_view name) {
    // Here ".." is refused anywhere, even in "a..b", which a resource path may hold as a part.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace engine
