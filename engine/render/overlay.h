#pragma once
// OverlayLayer: something drawn on top of the world (the UI canvases, the simulated advert).
// The render system draws the world first, then every overlay in ascending overlayOrder()
// (ties in the order they were added: RenderSystem::addOverlay / removeOverlay). During a
// screenshot drawn N times larger, drawOverlay sees device.outputSize() N times larger and
// device.pixelScale() == N. Mix hashes with the helpers of frame_hash.h.
#include <cstdint>

namespace engine {

class Engine;
class RenderDevice;

class OverlayLayer {
public:
    virtual ~OverlayLayer() = default;
    virtual int overlayOrder() const = 0;
    // Mixes everything that decides how the overlay looks into `hash` (see
    // RenderSystem: a frame whose combined hash is unchanged is not drawn again).
    virtual void hashOverlay(Engine& engine, std::uint64_t& hash) = 0;
    virtual void drawOverlay(Engine& engine, RenderDevice& device) = 0;
};

}  // namespace engine
