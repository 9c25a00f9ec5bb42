#include "engine/ui/ui_loaders.h"

#include "engine/assets/resource_store.h"
#include "engine/ui/font.h"

namespace engine {

const std::vector<std::string>& fontFileExtensions() {
    static const std::vector<std::string> extensions{".ttf", ".otf"};
    return extensions;
}

std::shared_ptr<Font> makeFont(std::vector<std::uint8_t> bytes, std::string& error) {
    // The bytes are only opened when a label is first drawn; check the signature now so
    // that a broken file is reported where it is loaded.
    if (!Font::looksLikeFontFile(bytes)) {
        error = "not a TrueType or OpenType font";
        return nullptr;
    }
    return std::make_shared<Font>(std::move(bytes));
}

void registerUiLoaders(ResourceStore& store) {
    store.registerLoader<Font>(fontFileExtensions(),
                               [](std::span<const std::uint8_t> bytes, const std::string&,
                                  std::string& error) -> std::shared_ptr<Font> {
                                   return makeFont({bytes.begin(), bytes.end()}, error);
                               });
}

}  // namespace engine
