/*
 * Recognises font files by their first four bytes and keeps a cache of opened fonts, keyed by
 * pixel size and tied to one device's serial.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

bool Font::looksLikeFontFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12) return false;
    static constexpr std::uint8_t kTrueType[4] = {0x00, 0x01, 0x00, 0x00};
    for (const char* tag : {"true", "OTTO", "ttcf", "typ1"})
        if (std::memcmp(bytes.data(), tag, 4) == 0) return true;
    return std::memcmp(bytes.data(), kTrueType, 4) == 0;
}

DeviceFont* Font::deviceFont(RenderDevice& device, int pixelSize) {
    // Clamped before the lookup, so requests for 0 or -3 share the entry of size 1.
    pixelSize = std::max(1, pixelSize);
    if (device_ != device.serial()) {
        fonts_.clear();
        device_ = device.serial();
    }
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second.get();
    std::string error;
    std::unique_ptr<DeviceFont> opened = device.openFont(bytes_, pixelSize, error);
    if (!opened)
        log::error("engine::Font: cannot open '" + (path().empty() ? name() : path()) + "' at " +
                   std::to_string(pixelSize) + " px: " + (error.empty() ? "unknown error" : error));
    DeviceFont* out = opened.get();
    // A failed open is stored as a null entry, so later requests for this size return nullptr
    // without another attempt or log line.
    fonts_.emplace(pixelSize, std::move(opened));
    return out;
}

}  // namespace engine
