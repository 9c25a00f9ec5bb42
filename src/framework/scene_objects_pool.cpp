/*
 * Hands out copies of template objects and takes them back for reuse. One static table maps a
 * template's address to its pool, and another maps an instance's address to the pool it belongs
 * to, which is how a freed object finds its way back without naming its template. An instance
 * moves between the pool's available stack and its taken set while its host entry stays in place.
 * An address can be used again after a destroy, so entries also hold a Ref to compare with the
 * object.
 */
#include "src/framework/scene_objects_pool.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/named_call.h"

// Host entries point into this table. An unordered_map does not move its elements when it grows,
// so those pointers hold until the table is cleared.
std::unordered_map<const engine::Object*, SceneObjectsPool::Pool>& SceneObjectsPool::pools() {
    static std::unordered_map<const engine::Object*, Pool> table;
    return table;
}

std::unordered_map<const engine::Object*, SceneObjectsPool::Host>&
SceneObjectsPool::hostPoolOfObject() {
    static std::unordered_map<const engine::Object*, Host> table;
    return table;
}

SceneObjectsPool::Pool& SceneObjectsPool::FindPool(engine::Object& templ) {
    // The lookup creates an empty pool for a new template. Its null Ref fails the test below too,
    // so new and stale pools are set up by the same branch.
    Pool& pool = pools()[&templ];
    // A pool whose template died and whose address came back for a new object is stale.
    if (pool.templ.get() != &templ) {
        pool = Pool{};
        pool.templ = &templ;
    }
    return pool;
}

SceneObjectsPool::Pool* SceneObjectsPool::HostPoolOf(engine::Object& obj) {
    auto& hosts = hostPoolOfObject();
    auto it = hosts.find(&obj);
    if (it == hosts.end()) return nullptr;
    if (it->second.instance.get() != &obj) {  // an old, destroyed instance at this address
        hosts.erase(it);
        return nullptr;
    }
    return it->second.pool;
}

engine::Object* SceneObjectsPool::GetObjectInstance(engine::Object& templ,
                                                    const glm::vec3& position,
                                                    const glm::quat& rotation) {
    engine::Engine* e = templ.engine();
    if (!e) {
        engine::log::error("SceneObjectsPool::GetObjectInstance(): template " + templ.name() +
                           " belongs to no engine");
        return nullptr;
    }
    Pool& pool = FindPool(templ);
    // Instances destroyed while pooled (by a scene change) are dropped here.
    while (!pool.available.empty() && pool.available.back() == nullptr) pool.available.pop_back();
    if (pool.available.empty()) {
        engine::Object& fresh = e->instantiate(templ, position, rotation);
        pool.taken.emplace(&fresh, engine::Ref<engine::Object>(&fresh));
        hostPoolOfObject()[&fresh] = Host{engine::Ref<engine::Object>(&fresh), &pool};
        return &fresh;
    }
    engine::Object& obj = *pool.available.back();
    // The reference obj names the object itself, not the stack slot, so it outlives the pop.
    pool.available.pop_back();
    pool.taken.emplace(&obj, engine::Ref<engine::Object>(&obj));
    if (obj.activeSelf())
        engine::log::error(
            "Object on 'available' stack in SceneObjectsPool is already active! Something must "
            "have corrupted it!");
    obj.transform().setPosition(position);
    obj.transform().setRotation(rotation);
    // Whoever used the instance last may have scaled it, so the template's scale is put back along
    // with the new position and rotation.
    obj.transform().setLocalScale(templ.transform().localScale());
    // A reused object is not instantiated again, so Awake and Start are delivered by hand, one
    // before activation and one after it.
    engine::deliverToHierarchy(obj, "Awake");
    obj.setActive(true);
    engine::deliverToHierarchy(obj, "Start");
    return &obj;
}

void SceneObjectsPool::FreeInstance(engine::Object& obj) {
    Pool* pool = HostPoolOf(obj);
    if (!pool) {
        if (engine::Engine* e = obj.engine()) e->destroy(obj);
        return;
    }
    // The host entry is left alone: the next taker of this object needs it to give the object
    // back.
    pool->taken.erase(&obj);
    pool->available.emplace_back(&obj);
    obj.setParent(nullptr);
    obj.setActive(false);
}

engine::Routine SceneObjectsPool::FreeInstanceAfterDelay(engine::Ref<engine::Object> obj,
                                                         float delaySec) {
    // The parameters are taken by value, so the coroutine keeps its own copies during the wait.
    co_await engine::WaitSeconds{delaySec};
    if (obj) FreeInstance(*obj);
}

void SceneObjectsPool::PreallocateObjectInstances(engine::Object& templ, int count,
                                                  engine::Object* parent) {
    Pool& pool = FindPool(templ);
    engine::Engine* e = templ.engine();
    if (!e) {
        if (count > 0)
            engine::log::error("SceneObjectsPool::PreallocateObjectInstances(): template " +
                               templ.name() + " belongs to no engine");
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::Object& inst = e->instantiate(templ, glm::vec3(0), glm::quat(1, 0, 0, 0));
        inst.setActive(false);
        if (parent) inst.setParent(parent, true);
        pool.available.emplace_back(&inst);
        // Only the host entry is made here; the taken entry follows when the instance is handed
        // out. After preallocating 3 and getting 1, the pool has 2 available and 1 taken.
        hostPoolOfObject()[&inst] = Host{engine::Ref<engine::Object>(&inst), &pool};
    }
}

void SceneObjectsPool::Drain() {
    for (auto& [key, pool] : pools()) {
        for (auto& [ptr, ref] : pool.taken)
            if (ref) ref->engine()->destroy(*ref);
        for (auto& ref : pool.available)
            if (ref) ref->engine()->destroy(*ref);
    }
    // Both tables go together, since a host entry left behind would point to a pool that no longer
    // exists.
    pools().clear();
    hostPoolOfObject().clear();
}

size_t SceneObjectsPool::AvailableCount(const engine::Object& templ) {
    auto it = pools().find(&templ);
    if (it == pools().end()) return 0;
    // Dead instances stay on the stack until they reach its top, so live Refs are counted: three
    // entries with one dead give 2.
    size_t n = 0;
    for (auto& r : it->second.available) n += r ? 1 : 0;
    return n;
}

size_t SceneObjectsPool::TakenCount(const engine::Object& templ) {
    auto it = pools().find(&templ);
    return it == pools().end() ? 0 : it->second.taken.size();
}
