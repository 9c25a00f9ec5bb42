// Names of the keys the engine reports, as scripts and settings write them.
#include <array>
#include <cctype>
#include <utility>

#include "engine/input/input.h"

namespace engine {

namespace {
// Both lookups read this table, so a new Key needs a row here. Without one, keyFromName cannot
// return it and keyName gives "Unknown" for it.
constexpr std::array<std::pair<Key, const char*>, 13> kNames{{
    {Key::Unknown, "Unknown"},
    {Key::Escape, "Escape"},
    {Key::P, "P"},
    {Key::F11, "F11"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::H, "H"},
    {Key::Z, "Z"},
    {Key::Ctrl, "Ctrl"},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can become, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
}  // namespace

Key keyFromName(std::string_view name) {
    // The whole name must match: "escape" gives Key::Escape, while "esc" and an empty name fall
    // through to Unknown.
    for (const auto& [k, n] : kNames)
        if (k != Key::Unknown && equalsIgnoringCase(name, n)) return k;
    return Key::Unknown;
}

const char* keyName(Key key) {
    for (const auto& [k, n] : kNames)
        if (k == key) return n;
    return "Unknown";
}

}  // namespace engine
