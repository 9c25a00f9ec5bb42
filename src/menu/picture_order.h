#pragma once
// PictureOrder: the pictures of a theme in the order the menu shows their thumbnails (the
// resource store's natural name order of theme + "/Thumbnails/").
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace PictureOrder {

// The picture names of `theme`, in the menu's order; empty without the theme's thumbnails.
std::vector<std::string> Pictures(engine::Engine& engine, const std::string& theme);
// The picture after `current` (after the last, the first; a name not among them gives the
// first); empty when the theme has no pictures.
std::string NextPicture(engine::Engine& engine, const std::string& theme,
                        const std::string& current);

}  // namespace PictureOrder
