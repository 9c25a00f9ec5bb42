#pragma once
// Checks for the names and paths that data files and callers hand to the loaders, so that a
// path from a scene file can never reach outside its folder.
#include <string_view>

namespace engine {

// A resource path relative to resources/, '/' separated, without extension:
// "Portraits/Pictures/3". Refused: empty, a leading or trailing '/', empty parts ("a//b"),
// "." or ".." parts, '\\' and NUL.
bool isSafeResourcePath(std::string_view path);

// A scene name is a plain file name inside scenes/: refused when empty or when it holds '/',
// '\\', "..", or NUL.
bool isSafeSceneName(std::string_view name);

}  // namespace engine
