/*
 * Both functions read the thumbnails through the resource store on each call and keep no list, so
 * the order comes straight from the store. NextPicture searches the names that Pictures returns.
 */
#include "src/menu/picture_order.h"

#include "engine/assets/resource_store.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace PictureOrder {

std::vector<std::string> Pictures(engine::Engine& engine, const std::string& theme) {
    std::vector<std::string> names;
    auto* store = engine.subsystem<engine::ResourceStore>();
    if (!store || theme.empty()) return names;
    for (const auto& thumbnail : store->loadAll<engine::Sprite>(theme + "/Thumbnails/"))
        if (thumbnail) names.push_back(thumbnail->name());
    return names;
}

std::string NextPicture(engine::Engine& engine, const std::string& theme,
                        const std::string& current) {
    const std::vector<std::string> names = Pictures(engine, theme);
    if (names.empty()) return {};
    // With three names, a match at index 2 gives (2 + 1) % 3 = 0, the first picture.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == current) return names[(i + 1) % names.size()];
    return names.front();
}

}  // namespace PictureOrder
