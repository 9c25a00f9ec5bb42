#pragma once
// Font: a TrueType or OpenType font asset. It keeps the file's bytes and opens device fonts
// from them on demand, one per pixel size, cached for as long as the font lives.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/render_device.h"

namespace engine {

class Font : public Asset {
public:
    explicit Font(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // True when `bytes` start like a TrueType, OpenType or TrueType collection file.
    static bool looksLikeFontFile(std::span<const std::uint8_t> bytes);

    // The font opened on `device` at `pixelSize` (clamped to at least 1), or nullptr when
    // the device refuses it (logged once per size). Switching devices drops the cache.
    DeviceFont* deviceFont(RenderDevice& device, int pixelSize);
    // How many sizes are open (a failed size counts: it is not retried).
    size_t openSizeCount() const { return fonts_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::map<int, std::unique_ptr<DeviceFont>> fonts_;
    std::uint64_t device_ = 0;  // serial of the device the cache belongs to
};

}  // namespace engine
