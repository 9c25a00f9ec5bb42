/*
 * Walks the engine's loaded and kept scenes depth first and tests the eligible box colliders
 * against a point. visit handles one object and its subtree, forEachCollider runs it over the
 * roots of both scenes, and each query passes in a lambda that receives the box and its running
 * number. OverlapPoint keeps just the best hit so far, while OverlapPointAll gathers hits in hits_
 * and sorts them.
 */
#include "engine/physics/physics_2d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"

namespace engine {

template <class F>
void Physics2D::visit(Object& object, std::size_t& order, F& f) {
    // Returning here skips the children too, so one inactive object hides its whole subtree.
    if (!object.activeSelf() || object.destroyRequested()) return;
    for (const auto& c : object.components()) {
        auto* box = Object::as<BoxCollider2D>(*c);
        if (box && box->enabled() && !box->destroyRequested()) f(*box, order++);
    }
    for (const auto& child : object.children()) visit(*child, order, f);
}

template <class F>
void Physics2D::forEachCollider(F&& f) {
    // One counter serves both scenes, so no two boxes in a walk share a number.
    std::size_t order = 0;
    for (Scene* scene : {&engine_.scene(), &engine_.keptScene()}) {
        if (!scene->isLive()) continue;
        for (const auto& root : scene->roots()) visit(*root, order, f);
    }
}

BoxCollider2D* Physics2D::OverlapPoint(glm::vec2 point) {
    BoxCollider2D* best = nullptr;
    float bestDepth = 0;
    forEachCollider([&](BoxCollider2D& box, std::size_t) {
        // The result is tested for presence first, so a depth of 0 still counts as a hit.
        const auto depth = box.depthAt(point);
        // Strictly nearer only: among equal depths the first in hierarchy order stays.
        if (depth && (!best || *depth < bestDepth)) {
            best = &box;
            bestDepth = *depth;
        }
    });
    return best;
}

std::size_t Physics2D::OverlapPointAll(glm::vec2 point, std::vector<BoxCollider2D*>& results) {
    results.clear();
    hits_.clear();
    forEachCollider([&](BoxCollider2D& box, std::size_t order) {
        if (const auto depth = box.depthAt(point)) hits_.push_back({*depth, order, &box});
    });
    // The order numbers are unique, so a plain (non-allocating) sort is deterministic.
    std::sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) {
        // Depths 2, 1, 1 with orders 0, 1, 2 come out as orders 1, 2, 0.
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const Hit& h : hits_) results.push_back(h.collider);
    return results.size();
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(glm::vec2 point) {
    std::vector<BoxCollider2D*> results;
    OverlapPointAll(point, results);
    return results;
}

}  // namespace engine
