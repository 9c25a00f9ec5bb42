#include "engine/render/render_loaders.h"

#include "engine/assets/resource_store.h"
#include "engine/render/animation_clip_json.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

void registerRenderLoaders(ResourceStore& store, RenderDevice& device) {
    store.registerLoader<Texture>(
        {".png", ".jpg", ".jpeg"},
        [&device](std::span<const std::uint8_t> bytes, const std::string&, std::string& error) {
            ImageData image;
            std::unique_ptr<DeviceTexture> made;
            if (!device.decodeIntoTexture(bytes, image, made, error))
                return std::shared_ptr<Texture>();
            if (made)
                return std::make_shared<Texture>(std::move(image), std::move(made),
                                                 device.serial());
            return std::make_shared<Texture>(std::move(image));
        });
    // Decoding touches nothing shared: the SDL device's decoder (SDL_image, set up when the
    // device opened) is safe on several threads. A load that waits for a picture decoding
    // on a worker thread lets the device make its texture meanwhile.
    if (device.decodesOnAnyThread())
        store.allowParallelLoads<Texture>(
            [&device] { device.endDecodingThread(); },
            [&device](std::span<const std::uint8_t> bytes, const std::function<void()>& wait) {
                device.whileDecoding(bytes, wait);
            });
    store.registerPlaceholder<Texture>(
        [] { return std::make_shared<Texture>(ImageData::placeholder(), true); });
    store.registerDerived<Sprite, Texture>([](const std::shared_ptr<Texture>& texture,
                                              const std::string&,
                                              std::string&) { return Sprite::whole(texture); });
    store.registerLoader<AnimationClip>(
        {".json"}, [](std::span<const std::uint8_t> bytes, const std::string&, std::string& error) {
            return parseAnimationClip(bytes, error);
        });
}

}  // namespace engine
