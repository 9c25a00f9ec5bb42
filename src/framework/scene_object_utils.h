#pragma once
// SceneObjectUtils: typed component searches, interface lookups, the world bounds of an
// object with all its descendants, and destroying the objects of an array of components.
// Searches return nullptr or an empty list when nothing matches; they never log.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/bounds.h"

class SceneObjectUtils {
public:
    SceneObjectUtils() = delete;

    // First component of the object that is a T (a class or an interface it implements).
    template <class T>
    static T* FindFirstComponentOfBaseTypeInObject(const engine::Object& object) {
        for (auto& c : object.components())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindComponentsOfBaseTypeInObject(const engine::Object& object) {
        std::vector<T*> out;
        for (auto& c : object.components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class I>
    static I* GetInterfaceComponent(const engine::Object& object) {
        return FindFirstComponentOfBaseTypeInObject<I>(object);
    }
    template <class I>
    static I* GetInterfaceComponent(const engine::Component& component) {
        return FindFirstComponentOfBaseTypeInObject<I>(component.object());
    }
    // For every behaviour component (not one of the engine's built-in components: camera,
    // renderers, audio source, UI, ...) of every active object of the engine's live scenes,
    // the first component of that component's object implementing I: an object with
    // several behaviours contributes its entry once per behaviour.
    template <class I>
    static std::vector<I*> FindObjectsOfInterface(engine::Engine& engine) {
        std::vector<I*> out;
        engine.forEachObject([&](engine::Object& o) {
            if (!o.activeInHierarchy()) return;
            I* first = GetInterfaceComponent<I>(o);
            if (!first) return;
            for (const auto& c : o.components())
                if (!c->classDesc().isBuiltIn()) out.push_back(first);
        });
        return out;
    }

    // The world box (world units) of the object's first renderer (or a point at the
    // object's position), grown by the first renderer of every descendant, active or not.
    static engine::Bounds GetBoundsOfObjectWithItsChildren(const engine::Object& object);

    // Destroys the whole object of every live component in the array, then empties it
    // (the array stands for the caller's reference, which ends absent).
    template <class T>
    static void DestroyAndNullifyArray(std::vector<engine::Ref<T>>& array) {
        for (auto& r : array)
            if (T* c = r.get())
                if (engine::Engine* e = c->engine()) e->destroy(c->object());
        array.clear();
        array.shrink_to_fit();
    }

private:
    static void AddChildrenToBounds(engine::Bounds& box, const engine::Object& object);
};
