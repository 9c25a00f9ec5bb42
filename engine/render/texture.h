#pragma once
// Texture: a decoded picture. It keeps its pixels and makes the device texture on the first
// draw, so textures can be loaded and inspected without a window.
#include <memory>

#include "engine/core/asset.h"
#include "engine/render/image_data.h"
#include "engine/render/render_device.h"

namespace engine {

class Texture : public Asset {
public:
    explicit Texture(ImageData image, bool placeholder = false)
        : image_(std::move(image)), placeholder_(placeholder) {}

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const ImageData& image() const { return image_; }
    // True for the checker that stands in for a picture that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }

    // The device copy, made on first use; nullptr if the device refuses it.
    DeviceTexture* deviceTexture(RenderDevice& device) {
        if (!device_ || owner_ != &device) {
            device_ = device.createTexture(image_);
            owner_ = &device;
        }
        return device_.get();
    }

private:
    ImageData image_;
    bool placeholder_;
    std::unique_ptr<DeviceTexture> device_;
    RenderDevice* owner_ = nullptr;
};

}  // namespace engine
