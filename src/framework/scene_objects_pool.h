#pragma once
// SceneObjectsPool: process-wide reuse of template instances. One pool per template, each
// with a stack of inactive instances ready for reuse and a set of instances handed out.
// Taking and giving back are constant time and create nothing while instances are available.
//
// The pool only observes the objects: the scene owns them. An instance destroyed by someone
// else (a scene change, for instance) is forgotten the next time the pool meets it, so a
// dead object is never handed out again.
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/core/routine.h"

class SceneObjectsPool {
public:
    SceneObjectsPool() = delete;

    // An instance of the template at the given world position and rotation (world units);
    // nullptr when the template belongs to no engine.
    static engine::Object* GetObjectInstance(engine::Object& templ, const glm::vec3& position,
                                             const glm::quat& rotation);
    // The first component of kind T on the root of an instance of `templ`'s object.
    template <class T>
    static T* GetObjectInstance(T& templ, const glm::vec3& position, const glm::quat& rotation) {
        engine::Object* o = GetObjectInstance(templ.object(), position, rotation);
        return o ? o->root().getComponent<T>() : nullptr;
    }

    // Gives an instance back (it moves to the scene root and is deactivated), or destroys an
    // object that came from no pool.
    static void FreeInstance(engine::Object& obj);
    // Run it on one of your components: waits delaySec seconds of scaled game time, then
    // gives the object back (if it still exists).
    static engine::Routine FreeInstanceAfterDelay(engine::Ref<engine::Object> obj, float delaySec);
    // Creates `count` inactive instances in advance, under `parent` when given.
    static void PreallocateObjectInstances(engine::Object& templ, int count,
                                           engine::Object* parent);
    // Destroys every pooled instance, in use or not, and forgets all pools.
    static void Drain();

    // For tests and diagnostics.
    static size_t AvailableCount(const engine::Object& templ);
    static size_t TakenCount(const engine::Object& templ);

private:
    struct Pool {
        engine::Ref<engine::Object> templ;
        std::vector<engine::Ref<engine::Object>> available;
        std::unordered_map<const engine::Object*, engine::Ref<engine::Object>> taken;
    };
    struct Host {
        engine::Ref<engine::Object> instance;
        Pool* pool;
    };
    static std::unordered_map<const engine::Object*, Pool>& pools();
    static std::unordered_map<const engine::Object*, Host>& hostPoolOfObject();
    static Pool& FindPool(engine::Object& templ);
    static Pool* HostPoolOf(engine::Object& obj);
};
