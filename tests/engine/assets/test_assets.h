#pragma once
// Helpers for the asset tests: a throw-away assets folder, and a resource store that knows
// textures and sprites through a made-up image format ("fake W H"), so that no picture
// decoder is needed. The render layer registers the real loaders the same way.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/resource_store.h"
#include "engine/core/file_reader.h"
#include "engine/render/image_data.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/support/temp_folder.h"

namespace assets_test {

// A fresh assets folder under /tmp, removed with everything in it afterwards.
class TempAssets : public test_support::TempFolder {
public:
    TempAssets() : TempFolder("pt-assets") {}
};

// "fake W H" -> a W x H texture; anything else fails to decode.
inline std::shared_ptr<engine::Texture> decodeFake(std::span<const std::uint8_t> bytes,
                                                   const std::string&, std::string& error) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string magic;
    int w = 0, h = 0;
    if (!(in >> magic >> w >> h) || magic != "fake" || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        error = "not a fake image";
        return nullptr;
    }
    engine::ImageData image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    return std::make_shared<engine::Texture>(std::move(image));
}

// Textures from .png then .jpg (both in the fake format), the checker placeholder, and
// sprites derived from the texture at the same path.
inline void registerFakeMedia(engine::ResourceStore& store) {
    store.registerLoader<engine::Texture>({".png", "jpg"}, decodeFake);
    store.registerPlaceholder<engine::Texture>(
        [] { return std::make_shared<engine::Texture>(engine::ImageData::placeholder(), true); });
    store.registerDerived<engine::Sprite, engine::Texture>(
        [](const std::shared_ptr<engine::Texture>& t, const std::string&, std::string&) {
            return engine::Sprite::whole(t);
        });
}

// A temporary assets folder with a store reading it, media registered.
struct AssetsFixtureBase {
    TempAssets folder;
    engine::DiskFileReader files{folder.root()};
    engine::ResourceStore store{files};
    AssetsFixtureBase() { registerFakeMedia(store); }
};

}  // namespace assets_test
