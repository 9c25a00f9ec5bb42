#include "engine/ui/ui_loaders.h"

#include "engine/assets/resource_store.h"
#include "engine/ui/font.h"

namespace engine {

void registerUiLoaders(ResourceStore& store) {
    store.registerLoader<Font>(
        {".ttf", ".otf"},
        [](std::span<const std::uint8_t> bytes, const std::string&,
           std::string& error) -> std::shared_ptr<Font> {
            // The bytes are only opened when a label is first drawn; check the signature now
            // so that a broken file is reported where it is loaded.
            if (!Font::looksLikeFontFile(bytes)) {
                error = "not a TrueType or OpenType font";
                return nullptr;
            }
            return std::make_shared<Font>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        });
}

}  // namespace engine
