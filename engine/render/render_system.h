#pragma once
// RenderSystem: draws the world and the overlays once a frame, and takes screenshots.
//
// A frame: find the main camera (Camera::main); gather the quads of every enabled renderer
// on an active object; project them orthographically through the camera onto the output;
// put the straight edges of the quads on whole pixels, shared between neighbours
// (EdgeSnapper); sort by sortingOrder, then farther first (larger depth along the camera's
// view), then in gathering order (parents before children, components in attachment
// order); clear to the camera's background colour, draw the quads, then every overlay (UI
// canvases, the simulated advert) in ascending overlayOrder(), and present.
//
// Change detection: everything that decides the frame (output size, background, each drawn
// quad's pixel corners, uv, colour and picture, and each overlay's hashOverlay) is mixed
// into a 64-bit hash. When it equals the previous frame's, nothing is drawn or presented,
// so a window where nothing changes costs next to nothing. invalidate() forces the next
// frame (after the window was exposed or resized behind the engine's back).
//
// Steady frames allocate nothing: the working lists keep their capacity.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/edge_snapper.h"
#include "engine/render/overlay.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;
class Engine;

class RenderSystem : public Subsystem {
public:
    // Observes both; they must outlive it.
    RenderSystem(Engine& engine, RenderDevice& device);

    RenderDevice& device() const { return device_; }
    // Pixel size of what is drawn into now (the window, or a screenshot's larger target).
    glm::ivec2 outputSize() const { return device_.outputSize(); }

    // Overlays are observed, not owned: remove one before it goes. Adding twice is harmless.
    void addOverlay(OverlayLayer& layer);
    void removeOverlay(OverlayLayer& layer);
    size_t overlayCount() const { return overlays_.size(); }

    void render(Engine& engine) override;
    void invalidate() { invalid_ = true; }
    // A frame that drew something is followed by another at once (what changed may still
    // be changing); after a frame that changed nothing, rendering needs none.
    double secondsUntilDue(const Engine&) const override {
        return invalid_ || drewLast_ ? 0 : kNeverDue;
    }

    // Frames drawn and presented, and frames skipped because nothing had changed.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    std::uint64_t framesSkipped() const { return framesSkipped_; }

    // The current frame drawn `factor` times larger (at least 1) into an offscreen target,
    // overlays included. The window's own frame is not touched. False (logged) on failure.
    bool capture(ImageData& out, int factor);
    // capture() saved as a PNG file at `path`. False (logged, naming the path) on failure.
    bool saveScreenshot(const std::string& path, int factor);

private:
    struct DrawItem {
        int sortingOrder;
        float depth;        // along the camera's view, world units
        std::uint32_t seq;  // gathering order
        Texture* texture;
        Vertex2D vertices[4];
    };

    // Gathers, projects and sorts the frame into items_ / order_; returns its hash.
    std::uint64_t buildFrame();
    void gather(const Camera& camera, glm::ivec2 size);
    void drawFrame();

    Engine& engine_;
    RenderDevice& device_;
    std::vector<OverlayLayer*> overlays_;
    std::vector<OverlayLayer*> drawing_;  // this frame's overlays; removal nulls an entry
    std::vector<WorldQuad> quads_;
    std::vector<DrawItem> items_;
    std::vector<std::uint32_t> order_;
    EdgeSnapper snapper_;
    Color background_ = Color::black();
    std::uint64_t lastHash_ = 0;
    bool invalid_ = true;
    bool drewLast_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesSkipped_ = 0;
};

}  // namespace engine
