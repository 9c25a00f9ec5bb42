/*
 * Projects the world's quads into a sorted list, hashes the result together with the overlays, and
 * draws only when that hash differs from the last drawn one or invalid_ is set. Both render and
 * capture must call buildFrame before drawFrame, which reads the items_, order_, drawing_ and
 * background_ left by it. Items stay in gathering order; sorting moves only the indices in order_.
 * capture reuses these same lists for its larger target, so it forces the window's next frame.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/active_objects.h"
#include "engine/render/camera.h"
#include "engine/render/frame_hash.h"

namespace engine {

namespace {
// Two triangles sharing the diagonal from corner 0 to corner 2.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
}

RenderSystem::RenderSystem(Engine& engine, RenderDevice& device)
    : engine_(engine), device_(device) {}

void RenderSystem::addOverlay(OverlayLayer& layer) {
    if (std::find(overlays_.begin(), overlays_.end(), &layer) == overlays_.end())
        overlays_.push_back(&layer);
    invalid_ = true;
}

void RenderSystem::removeOverlay(OverlayLayer& layer) {
    std::erase(overlays_, &layer);
    // Nulling the entry instead of erasing it keeps the indices steady if an overlay is removed
    // while buildFrame or drawFrame walks drawing_: the removed one is not called and no later one
    // is skipped.
    for (auto& d : drawing_)
        if (d == &layer) d = nullptr;
    invalid_ = true;
}

void RenderSystem::gather(const Camera& camera, glm::ivec2 size) {
    const glm::mat4 view = camera.viewMatrix();
    const float halfH = camera.viewHalfHeight();
    const float halfW = halfH * camera.aspect();
    // The negated form also rejects NaN, and keeps zero out of the divisions below.
    if (!(halfH > 0) || !(halfW > 0)) return;  // a camera that shows nothing
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    // Where the camera's view centre lands on the output (lens shift, y down).
    const glm::vec2 centre((0.5f + camera.lensShift.x) * w, (0.5f - camera.lensShift.y) * h);
    std::uint32_t seq = 0;

    forEachActiveObject(engine_, [&](Object& object) {
        for (const auto& c : object.components()) {
            auto* r = Object::as<Renderer>(*c);
            if (!r || !r->enabled()) continue;
            quads_.clear();
            r->appendQuads(quads_);
            for (const WorldQuad& q : quads_) {
                DrawItem item;
                item.sortingOrder = r->sortingOrder;
                // Quads culled below use up a number too; the gaps do no harm, because only the
                // relative order is compared.
                item.seq = seq++;
                item.texture = q.texture;
                float depth = 0;
                glm::vec2 lo(0, 0), hi(0, 0);
                for (int i = 0; i < 4; ++i) {
                    const glm::vec4 v = view * glm::vec4(q.corners[i], 1.0f);
                    // With w = 800, no lens shift and halfW = 4, a view x of 2 lands at 400 + 2 /
                    // 4 * 0.5 * 800 = 600. The y term is subtracted because output y runs down.
                    const glm::vec2 p(centre.x + v.x / halfW * 0.5f * w,
                                      centre.y - v.y / halfH * 0.5f * h);
                    item.vertices[i] = Vertex2D{p, q.color, q.uv[i]};
                    depth += v.z;
                    lo = i == 0 ? p : glm::min(lo, p);
                    hi = i == 0 ? p : glm::max(hi, p);
                }
                // Off the output entirely, or not finite (a broken transform): neither drawn
                // nor hashed, and never in the sort, whose order needs comparable depths.
                if (!(hi.x >= 0 && hi.y >= 0 && lo.x <= w && lo.y <= h)) continue;
                if (!std::isfinite(depth) || !std::isfinite(lo.x + lo.y + hi.x + hi.y)) continue;
                // The mean view depth of the four corners, so a tilted quad sorts by its middle.
                item.depth = depth * 0.25f;
                // Read before the push, the size is the index the new item is about to get.
                order_.push_back(static_cast<std::uint32_t>(items_.size()));
                items_.push_back(item);
            }
        }
    });
    // Sprites that meet in the world meet on the same whole pixel (after the list stopped
    // growing: the snapper keeps pointers into it).
    snapper_.clear();
    for (DrawItem& item : items_) snapper_.add(item.vertices);
    snapper_.snap();
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const DrawItem& x = items_[a];
        const DrawItem& y = items_[b];
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        if (x.depth != y.depth) return x.depth > y.depth;  // farther first
        // seq differs for every item, so there are no ties and std::sort, which is not stable,
        // still gives one definite order. Otherwise quads at equal depth could swap between frames
        // and change the hash.
        return x.seq < y.seq;
    });
}

std::uint64_t RenderSystem::buildFrame() {
    items_.clear();
    order_.clear();
    const glm::ivec2 size = device_.outputSize();
    const Camera* camera = Camera::main(engine_);
    background_ = camera ? camera->backgroundColor : Color::black();
    // Without a camera or with an empty output both lists stay empty, leaving just the background
    // and the overlays.
    if (camera && size.x > 0 && size.y > 0) gather(*camera, size);

    std::uint64_t hash = kFrameHashSeed;
    hashValue(hash, size.x);
    hashValue(hash, size.y);
    hashValue(hash, background_);
    hashValue(hash, order_.size());
    // Walking in sorted order puts the drawing order itself into the hash, so sortingOrder and
    // depth need not be mixed in: a change to either matters only if it reorders the items.
    for (std::uint32_t i : order_) {
        const DrawItem& item = items_[i];
        hashValue(hash, item.texture ? item.texture->serial() : std::uint64_t{0});
        for (const Vertex2D& v : item.vertices) {
            hashValue(hash, v.position);
            hashValue(hash, v.color);
            hashValue(hash, v.uv);
        }
    }

    // Overlays in ascending order; ties keep the order they were added in.
    // (An insertion sort: stable, and unlike std::stable_sort it allocates nothing.)
    drawing_.assign(overlays_.begin(), overlays_.end());
    for (size_t i = 1; i < drawing_.size(); ++i)
        for (size_t j = i; j > 0 && drawing_[j]->overlayOrder() < drawing_[j - 1]->overlayOrder();
             --j)
            std::swap(drawing_[j], drawing_[j - 1]);
    for (size_t i = 0; i < drawing_.size(); ++i)
        if (OverlayLayer* o = drawing_[i]) {
            hashValue(hash, o->overlayOrder());
            o->hashOverlay(engine_, hash);
        }
    return hash;
}

void RenderSystem::drawFrame() {
    device_.setClip(nullptr);
    device_.clear(background_);
    for (std::uint32_t i : order_) {
        const DrawItem& item = items_[i];
        const DeviceTexture* tex = nullptr;
        if (item.texture) {
            tex = item.texture->deviceTexture(device_);
            if (!tex) continue;  // the device refused the picture; drawing it flat would mislead
        }
        device_.drawTriangles(tex, std::span<const Vertex2D>(item.vertices, 4),
                              std::span<const int>(kQuadIndices, 6));
    }
    for (size_t i = 0; i < drawing_.size(); ++i)
        if (OverlayLayer* o = drawing_[i]) {
            // Each overlay starts unclipped, whatever the one before it left set.
            device_.setClip(nullptr);
            o->drawOverlay(engine_, device_);
        }
    device_.setClip(nullptr);
}

void RenderSystem::render(Engine&) {
    // The frame is built even when it ends up skipped, since the hash is what reveals a change.
    const std::uint64_t hash = buildFrame();
    if (!invalid_ && hash == lastHash_) {
        ++framesSkipped_;
        // Lets secondsUntilDue answer kNeverDue until something draws or invalidates again.
        drewLast_ = false;
        return;
    }
    drawFrame();
    device_.present();
    lastHash_ = hash;
    invalid_ = false;
    drewLast_ = true;
    ++framesDrawn_;
}

bool RenderSystem::capture(ImageData& out, int factor) {
    factor = std::max(1, factor);
    // At factor 2 an 800 x 600 output becomes 1600 x 1200, and the pixel scale set below doubles
    // with it.
    const glm::ivec2 size = device_.outputSize() * factor;
    const float oldScale = device_.pixelScale();
    // Failing here leaves the pixel scale and the working lists as they were, so there is nothing
    // to restore.
    if (!device_.beginOffscreen(size)) {
        log::error("RenderSystem::capture(): cannot draw a " + std::to_string(size.x) + "x" +
                   std::to_string(size.y) + " offscreen frame");
        return false;
    }
    device_.setPixelScale(oldScale * static_cast<float>(factor));
    // Must follow beginOffscreen, because projection uses the size the device reports now. The
    // returned hash is dropped, as lastHash_ describes the window's frame.
    buildFrame();
    drawFrame();
    // Restored before the read-back, so a failure there cannot leave the window's frames enlarged.
    device_.setPixelScale(oldScale);
    const bool ok = device_.endOffscreen(out);
    // The offscreen frame used the working lists; the window's next frame is drawn afresh.
    invalid_ = true;
    if (!ok) log::error("RenderSystem::capture(): cannot read the offscreen frame back");
    return ok;
}

bool RenderSystem::saveScreenshot(const std::string& path, int factor) {
    ImageData image;
    if (!capture(image, factor)) {
        // capture has already logged the cause; this adds the path.
        log::error("RenderSystem::saveScreenshot(): no screenshot written to " + path);
        return false;
    }
    std::string error;
    if (!device_.savePng(image, path, error)) {
        log::error("RenderSystem::saveScreenshot(): cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
