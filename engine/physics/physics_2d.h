#pragma once
// Physics2D: point queries against the 2D box colliders of the live scenes.
//
//     engine::Physics2D& physics = *engine.subsystem<engine::Physics2D>();
//     if (engine::BoxCollider2D* hit = physics.OverlapPoint(worldPoint)) ...
//
// Which colliders count: enabled BoxCollider2D components on objects that are active in
// the hierarchy of the loaded scene or the kept scene, and that have not been asked to be
// destroyed. Templates and objects outside the live scenes are never hit.
//
// Order: colliders at a point are ranked frontmost first. The camera looks along +z, so the
// front is the smallest world z, measured on each box's plane at the queried point. Equal
// depths keep hierarchy order: the loaded scene before the kept scene, parents before
// children, siblings in order, components in attachment order.
//
// The queries walk the live objects each time (nothing is cached, so a collider that moved,
// turned or was switched off since the last query is seen as it is now). OverlapPoint
// allocates nothing; OverlapPointAll into a caller's vector allocates only to grow it.
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/subsystem.h"

namespace engine {

class BoxCollider2D;
class Engine;
class Object;

class Physics2D : public Subsystem {
public:
    // The engine whose scenes are queried; it owns this subsystem and outlives it.
    explicit Physics2D(Engine& engine) : engine_(engine) {}

    // The frontmost collider containing `point` (world x, y), or nullptr.
    BoxCollider2D* OverlapPoint(glm::vec2 point);
    // Every collider containing `point` (world x, y), frontmost first (see above).
    std::vector<BoxCollider2D*> OverlapPointAll(glm::vec2 point);
    // The same into `results` (cleared first); returns the number of colliders found.
    std::size_t OverlapPointAll(glm::vec2 point, std::vector<BoxCollider2D*>& results);

private:
    struct Hit {
        float depth;
        std::size_t order;  // position in hierarchy order
        BoxCollider2D* collider;
    };
    template <class F>
    void forEachCollider(F&& f);
    template <class F>
    void visit(Object& object, std::size_t& order, F& f);

    Engine& engine_;
    std::vector<Hit> hits_;  // scratch of OverlapPointAll, kept to reuse its storage
};

}  // namespace engine
