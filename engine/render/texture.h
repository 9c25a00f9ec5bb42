#pragma once
// Texture: a decoded picture. It keeps its pixels and makes the device texture on the first
// draw, so textures can be loaded and inspected without a window. A picture decoded straight
// into a device texture (RenderDevice::decodeIntoTexture) keeps only its size: that device
// draws it, another cannot.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/asset.h"
#include "engine/render/image_data.h"
#include "engine/render/render_device.h"

namespace engine {

class Texture : public Asset {
public:
    explicit Texture(ImageData image, bool placeholder = false)
        : image_(std::move(image)), placeholder_(placeholder), serial_(nextSerial()) {}
    Texture(ImageData size, std::unique_ptr<DeviceTexture> made, std::uint64_t deviceSerial)
        : image_(std::move(size)),
          placeholder_(false),
          serial_(nextSerial()),
          device_(std::move(made)),
          owner_(device_ ? deviceSerial : 0) {}

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const ImageData& image() const { return image_; }
    // True for the checker that stands in for a picture that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }
    // Unique among all textures of the process, never reused (a texture's address may be):
    // identifies the picture in frame hashes.
    std::uint64_t serial() const { return serial_; }

    // The device copy, made on first use on each device; nullptr if the device refuses it
    // (asked once per device, not again every frame).
    DeviceTexture* deviceTexture(RenderDevice& device) {
        if (owner_ != device.serial()) {
            device_.reset();
            device_ = device.createTexture(image_);
            owner_ = device.serial();
        }
        return device_.get();
    }

private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    ImageData image_;
    bool placeholder_;
    std::uint64_t serial_;
    std::unique_ptr<DeviceTexture> device_;
    std::uint64_t owner_ = 0;  // serial of the device that made device_
};

}  // namespace engine
