#pragma once
// UISystem: the engine service behind the UI toolkit. It keeps the enabled canvases, lays
// them out (ui_layout.h: safe areas, fitters, layout groups, grids, scroll views) and
// applies button looks, runs the pointer event system, answers the UI hit test, and draws
// every canvas as an overlay on top of the world. It also keeps what the layout must keep
// clear of: the safe-area insets and the advert banner's band at the bottom.
//
// Frame: beginFrame (add this subsystem after Input, so that Input is polled first) lays
// out and then dispatches presses and clicks; lateUpdate lays out again and applies the
// button looks, so what the frame's updates changed is drawn in the same frame. The render
// system calls hashOverlay and drawOverlay.
//
// Screen: layout and hit tests use screenSize(), the RenderSystem's output size read at
// every beginFrame and lateUpdate (without a RenderSystem, what setScreenSize gave), so a
// window resized between two frames is laid out anew in the first frame that sees it.
// drawOverlay lays out for the device's output size divided by its pixelScale() and draws
// that many times larger, so a screenshot drawn at 2x shows the same layout twice as
// large, text rasterised at twice the pixel size.
//
// Order: canvases draw in ascending sortingOrder, equal orders in the order they were
// enabled; inside a canvas parents draw before children, siblings in order. The topmost
// element at a point is the last one drawn there.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/render/overlay.h"
#include "engine/ui/raycast_result.h"
#include "engine/ui/screen_insets.h"
#include "engine/ui/ui_pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class AdsSdk;
class Canvas;
class Font;
class RenderDevice;
class Object;
class ScrollRect;

class UISystem : public Subsystem, public OverlayLayer {
public:
    explicit UISystem(int overlayOrder = 0);
    ~UISystem() override;

    // --- screen ---
    // The screen size in pixels for an engine without a RenderSystem (tests, tools).
    void setScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }
    glm::vec2 screenSize() const { return screenSize_; }

    // --- what the layout keeps clear of (screen pixels, see screen_insets.h) ---
    // The safe-area insets: the platform sets them on phones, the command line with
    // --safe-area. Negative or non-finite values count as 0.
    void setSafeAreaInsets(ScreenInsets insets);
    ScreenInsets safeAreaInsets() const { return insets_; }
    // The screen less the insets, pixels y up (origin bottom-left); empty when the insets
    // cover it all.
    UIRect safeAreaRect() const;
    // The height of the advert banner's band across the bottom of the screen, as the
    // engine's AdsSdk reports it for the current screen (0 without one). It is known before
    // the banner has loaded, so a layout that keeps it clear never moves when it arrives.
    float bannerHeight() const;
    // The banner's band, pixels y up; empty without an AdsSdk.
    UIRect bannerRect() const;

    // --- fonts ---
    // The font of every Text that names none.
    void setDefaultFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& defaultFont() const { return defaultFont_; }

    // --- canvases (Canvas calls these from onEnable / onDisable) ---
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    // The registered canvases in drawing order.
    const std::vector<Ref<Canvas>>& canvases();

    // Lays out every canvas and applies the button looks now (ui_layout.h).
    void refresh();

    // --- hit test ---
    // Every raycast target of `canvas` under `screenPoint` (pixels, y up), topmost first:
    // enabled Images and Texts with raycastTarget on active objects of an active, enabled
    // canvas, whose rect contains the point where no scroll view clips it away.
    std::vector<RaycastResult> raycastAll(const Canvas& canvas, glm::vec2 screenPoint) const;
    // The topmost raycast target over all canvases (graphic == nullptr when none).
    RaycastResult topmostHit(glm::vec2 screenPoint);
    // The topmost enabled ScrollRect whose visible viewport contains the point, over all
    // canvases (graphics or not), or nullptr.
    ScrollRect* scrollRectAt(glm::vec2 screenPoint);
    // The on-screen rect of a UI object (under a canvas of this system), pixels y up: the
    // part left visible after clipping by the scroll views above it (zero size, at the
    // nearest visible point, when clipped away). False for an object under no canvas.
    // `hiddenBy`, when given, is set to the viewport that cut the last of a non-empty rect
    // away, or to nullptr while some of it shows.
    bool visibleScreenRect(const Object& object, UIRect& out,
                           const Object** hiddenBy = nullptr) const;

    UIPointerEvents& pointerEvents() { return events_; }

    // --- Subsystem ---
    void beginFrame(Engine& engine) override;
    void lateUpdate(Engine& engine) override;

    // --- OverlayLayer ---
    int overlayOrder() const override { return overlayOrder_; }
    void hashOverlay(Engine& engine, std::uint64_t& hash) override;
    void drawOverlay(Engine& engine, RenderDevice& device) override;

private:
    void sortCanvases();
    void readScreenSize(Engine& engine);

    std::vector<Ref<Canvas>> canvases_;
    std::shared_ptr<Font> defaultFont_;
    glm::vec2 screenSize_{0, 0};
    ScreenInsets insets_;
    const AdsSdk* ads_ = nullptr;  // looked up at every frame's screen reading
    UIPointerEvents events_;
    int overlayOrder_;
};

}  // namespace engine
