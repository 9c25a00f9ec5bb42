#pragma once
// Visits every object that is active in the hierarchy in the engine's live scenes (the loaded
// scene first, then the scene kept across loads), parents before children; an inactive
// object's subtree is passed over whole. Allocates nothing.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

namespace detail {
template <class F>
void visitActive(Object& object, F& f) {
    if (!object.activeSelf()) return;
    f(object);
    for (size_t i = 0; i < object.childCount(); ++i) visitActive(*object.child(i), f);
}
}  // namespace detail

template <class F>
void forEachActiveObject(Engine& engine, F&& f) {
    for (Scene* s : {&engine.scene(), &engine.keptScene()})
        for (size_t i = 0; i < s->roots().size(); ++i) detail::visitActive(*s->roots()[i], f);
}

}  // namespace engine
