/*
 * Keeps the canvases sorted by drawing order and runs layout, hit tests, hashing and drawing over
 * them. A frame begins by reading the screen size and laying out, and only then dispatches pointer
 * events, so hits are tested against current rects; lateUpdate lays out once more. Hit tests,
 * hashing and drawing all go through uiwalk::walkCanvas and so see the same objects, rects and
 * clips. What is drawn later lies on top, which is why the searches for a hit run through the
 * canvases backwards.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/ads_sdk.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/frame_hash.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {

// Calls f(Graphic&) for every enabled graphic of the object, in attachment order.
template <class F>
void forEachGraphic(Object& object, F&& f) {
    for (const auto& c : object.components())
        if (auto* g = Object::as<Graphic>(*c); g && g->enabled()) f(*g);
}

// Visits the raycast targets of one canvas under a point, in drawing order.
template <class F>
void forEachHit(const Canvas& canvas, glm::vec2 screen, glm::vec2 point, F&& f) {
    const float scale = canvas.scaleFactorFor(screen);
    const glm::vec2 local = point / scale;  // canvas units
    uiwalk::walkCanvas(
        canvas, canvas.rectFor(screen), [&](Object& o, const UIRect& rect, const UIClip& clip) {
            // The point is in screen pixels, so the rect is scaled up to meet it, while the clip
            // is in canvas units and is tested with the scaled-down point. An object scrolled out
            // of its viewport fails the clip test and cannot be hit.
            if (!rect.scaled(glm::vec2(scale)).contains(point) || !clip.contains(local)) return;
            forEachGraphic(o, [&](Graphic& g) {
                // A graphic that is not a raycast target lets the pointer through to what lies
                // beneath.
                if (g.raycastTarget) f(RaycastResult{&g, &o, &canvas, point});
            });
        });
}

// NaN, infinite and negative values all become 0.
float nonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

}  // namespace

UISystem::UISystem(int overlayOrder) : overlayOrder_(overlayOrder) {
    canvases_.reserve(8);
}
UISystem::~UISystem() = default;

// Layout works in screen pixels, not in those of the render target: an output of 2160 x 3840 at a
// pixel scale of 2 gives 1080 x 1920. Without a RenderSystem the last known size stays. The ads
// pointer is fetched anew each time and may be null, so its users check it.
void UISystem::readScreenSize(Engine& engine) {
    if (const RenderSystem* rs = engine.subsystem<RenderSystem>())
        screenSize_ = glm::vec2(rs->outputSize()) / rs->device().pixelScale();
    ads_ = engine.subsystem<AdsSdk>();
}

void UISystem::setSafeAreaInsets(ScreenInsets in) {
    insets_ = {nonNegative(in.left), nonNegative(in.top), nonNegative(in.right),
               nonNegative(in.bottom)};
}

// On a 1000 x 2000 screen with a bottom inset of 50 and a top inset of 100, the rect starts at (0,
// 50) and is 1000 x 1850. Insets larger than the screen give a zero size with the corner held on
// the screen, never a negative size.
UIRect UISystem::safeAreaRect() const {
    const glm::vec2 lo{insets_.left, insets_.bottom};
    const glm::vec2 size = screenSize_ - lo - glm::vec2(insets_.right, insets_.top);
    return {glm::min(lo, screenSize_), glm::max(size, glm::vec2(0.0f))};
}

// In screen pixels and at most the screen's height; 0 when there are no ads or the screen size is
// not known yet.
float UISystem::bannerHeight() const {
    if (!ads_ || !(screenSize_.x > 0) || !(screenSize_.y > 0)) return 0;
    return std::min(nonNegative(ads_->bannerSize(screenSize_).y), screenSize_.y);
}

UIRect UISystem::bannerRect() const {
    if (!ads_ || !(screenSize_.x > 0) || !(screenSize_.y > 0)) return {};
    const glm::vec2 size =
        glm::min(glm::max(ads_->bannerSize(screenSize_), glm::vec2(0.0f)), screenSize_);
    // Centred across the bottom edge (a smart banner is as wide as the screen).
    return {{(screenSize_.x - size.x) * 0.5f, 0.0f}, size};
}

void UISystem::setDefaultFont(std::shared_ptr<Font> font) {
    defaultFont_ = std::move(font);
}

// Adding a canvas twice keeps one entry, so it is not laid out or drawn twice.
void UISystem::addCanvas(Canvas& canvas) {
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UISystem::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.raw() == &canvas; });
}

void UISystem::sortCanvases() {
    // Destroyed canvases must go first, because the sort reads sortingOrder through every entry.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c == nullptr; });
    // Insertion sort: stable, in place, and a no-op pass when already sorted.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        // The strict comparison leaves canvases of equal order as they were added. Orders 0, 5, 2
        // become 0, 2, 5 with one swap.
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder;
             --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    }
}

// Returns the live list, sorted as of this call; a sortingOrder changed afterwards shows only
// after the next sort.
const std::vector<Ref<Canvas>>& UISystem::canvases() {
    sortCanvases();
    return canvases_;
}

void UISystem::refresh() {
    sortCanvases();
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (const Canvas* canvas = canvases_[i].get())
            layoutCanvas(*canvas, canvas->rectFor(screenSize_));
}

// Hits arrive in drawing order and are reversed, so the topmost comes first. Only the given canvas
// is searched.
std::vector<RaycastResult> UISystem::raycastAll(const Canvas& canvas, glm::vec2 point) const {
    std::vector<RaycastResult> out;
    forEachHit(canvas, screenSize_, point, [&](const RaycastResult& r) { out.push_back(r); });
    std::reverse(out.begin(), out.end());
    return out;
}

RaycastResult UISystem::topmostHit(glm::vec2 point) {
    sortCanvases();
    for (size_t i = canvases_.size(); i-- > 0;) {
        const Canvas* canvas = canvases_[i].get();
        if (!canvas) continue;
        RaycastResult top;
        // Each hit overwrites the one before, so the last one drawn remains. The first canvas from
        // the top with a hit ends the search, hiding those below from the pointer.
        forEachHit(*canvas, screenSize_, point, [&](const RaycastResult& r) { top = r; });
        if (top.graphic) return top;
    }
    return {};
}

// Finds a scroll view by its own rect, with no graphic needed, so that gaps between its items can
// still be dragged. Of nested scroll views under the point, the one visited last wins.
ScrollRect* UISystem::scrollRectAt(glm::vec2 point) {
    sortCanvases();
    for (size_t i = canvases_.size(); i-- > 0;) {
        const Canvas* canvas = canvases_[i].get();
        if (!canvas) continue;
        const float scale = canvas->scaleFactorFor(screenSize_);
        const glm::vec2 local = point / scale;
        ScrollRect* top = nullptr;
        uiwalk::walkCanvas(*canvas, canvas->rectFor(screenSize_),
                           [&](Object& o, const UIRect& rect, const UIClip& clip) {
                               if (!rect.contains(local) || !clip.contains(local)) return;
                               for (const auto& c : o.components())
                                   if (auto* s = Object::as<ScrollRect>(*c); s && s->enabled())
                                       top = s;
                           });
        if (top) return top;
    }
    return nullptr;
}

// False means the object is on no canvas, and then neither out nor hiddenBy is written. An object
// that is clipped away completely still returns true, with an empty rect.
bool UISystem::visibleScreenRect(const Object& object, UIRect& out,
                                 const Object** hiddenBy) const {
    const Canvas* canvas = canvasOf(object);
    if (!canvas) return false;
    if (hiddenBy) *hiddenBy = nullptr;
    // The rect, then every clipping viewport between the object and its canvas.
    UIRect visible = canvasRectOf(object);
    const auto clipTo = [&](const Object& viewport, const UIRect& rect) {
        // Only the viewport that turns a visible rect into an empty one is recorded. Those further
        // up find it empty already, and an object that had no size to begin with blames nobody.
        const bool showed = !visible.empty();
        visible = visible.intersect(rect);
        if (hiddenBy && showed && visible.empty()) *hiddenBy = &viewport;
    };
    for (const Object* o = object.parent(); o && o != &canvas->object(); o = o->parent())
        if (uiwalk::clipsChildren(*o)) clipTo(*o, canvasRectOf(*o));
    // The canvas object is left out of the loop above because its rect comes from rectFor. It
    // clips its children but not itself.
    if (uiwalk::clipsChildren(canvas->object()) && &canvas->object() != &object)
        clipTo(canvas->object(), canvas->rectFor(screenSize_));
    // From canvas units to screen pixels: at a scale of 2, a rect at (10, 10) of size 50 x 20
    // becomes one at (20, 20) of size 100 x 40.
    out = visible.scaled(glm::vec2(canvas->scaleFactorFor(screenSize_)));
    return true;
}

void UISystem::beginFrame(Engine& engine) {
    readScreenSize(engine);
    refresh();
    // Without an Input subsystem the UI is still laid out, but no pointer events are sent.
    if (const Input* input = engine.subsystem<Input>()) events_.dispatch(*input, *this);
}

void UISystem::lateUpdate(Engine& engine) {
    readScreenSize(engine);
    refresh();
}

// Follows the same walk as drawOverlay and mixes in what decides the picture. Anything new that
// affects drawing has to be hashed here or in the graphic's hashLook, or the picture could change
// while the hash stays the same. Objects are hashed by address, so values can be compared only
// within one run.
void UISystem::hashOverlay(Engine&, std::uint64_t& hash) {
    sortCanvases();
    hashValue(hash, screenSize_);
    hashValue(hash, static_cast<const void*>(defaultFont_.get()));
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas* canvas = canvases_[i].get();
        // Skipped just as drawOverlay skips them, so changes inside a hidden canvas leave the hash
        // alone.
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        hashValue(hash, static_cast<const void*>(canvas));
        hashValue(hash, canvas->scaleFactorFor(screenSize_));
        uiwalk::walkCanvas(*canvas, canvas->rectFor(screenSize_),
                           [&](Object& o, const UIRect& rect, const UIClip& clip) {
                               forEachGraphic(o, [&](Graphic& g) {
                                   hashValue(hash, static_cast<const void*>(&g));
                                   hashValue(hash, rect.min);
                                   hashValue(hash, rect.size);
                                   hashValue(hash, clip.active);
                                   hashValue(hash, clip.rect.min);
                                   hashValue(hash, clip.rect.size);
                                   hashValue(hash, g.drawColor());
                                   g.hashLook(hash, rect);
                               });
                           });
    }
}

void UISystem::drawOverlay(Engine&, RenderDevice& device) {
    sortCanvases();
    // The size comes from the device being drawn to and not from screenSize_, so a target of
    // another size gets matching canvas rects.
    const glm::vec2 output = glm::vec2(device.outputSize());
    if (!(output.x > 0) || !(output.y > 0)) return;
    // Layout happens on the screen; a target drawn N times larger (a screenshot) scales
    // the result by N.
    const float pixelScale = device.pixelScale();
    const glm::vec2 screen = output / pixelScale;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas* canvas = canvases_[i].get();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        // Device pixels per canvas unit: a pixel scale of 2 and a canvas scale of 1.5 give 3.
        const glm::vec2 ppu{pixelScale * canvas->scaleFactorFor(screen)};
        uiwalk::walkCanvas(*canvas, canvas->rectFor(screen),
                           [&](Object& o, const UIRect& rect, const UIClip& clip) {
                               if (clip.active && clip.apply(rect).empty()) return;  // unseen
                               UIDrawContext ctx{device, *this, ppu, output.y};
                               if (clip.active) {
                                   ctx.clipped = true;
                                   const glm::vec2 lo = clip.rect.min * ppu;
                                   const glm::vec2 hi = clip.rect.max() * ppu;
                                   // The clip is flipped to y down like the quads it will cut:
                                   // with an output height of 1000, a clip from y = 100 to 300
                                   // becomes y = 700 with height 200.
                                   ctx.clip = {lo.x, output.y - hi.y, hi.x - lo.x, hi.y - lo.y};
                               }
                               forEachGraphic(o, [&](Graphic& g) { g.draw(ctx, rect); });
                           });
    }
}

}  // namespace engine
