/*
 * Copies an object tree in two passes. copyStructure first builds every object and creatable
 * component and records which copy belongs to which original; cloneTree then moves the stored
 * fields across through their get and set functions. The fields have to wait for the second pass
 * because a reference may point to something later in the tree.
 */
#include "engine/core/clone.h"

#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/reflect/class_desc.h"

namespace engine {

namespace {

struct CloneMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    // Keeps the creation order, which the unordered maps lose, for the field pass.
    std::vector<std::pair<const Component*, Component*>> pairs;
};

std::unique_ptr<Object> copyStructure(const Object& src, CloneMap& map) {
    auto dst = std::make_unique<Object>(src.name());
    map.objects[&src] = dst.get();
    dst->setActive(src.activeSelf());
    Transform& t = dst->transform();
    t.setLocalPosition(src.transform().localPosition());
    t.setLocalRotation(src.transform().localRotation());
    t.setLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        const ClassDesc& desc = c->classDesc();
        if (!desc.create) {
            // The component gets no map entry either, so copied references to it go on pointing at
            // the original.
            log::error("cloneTree(): component " + desc.name + " on object " + src.name() +
                       " has no factory and is left out of the copy");
            continue;
        }
        std::unique_ptr<Component> copy = desc.create();
        // Set while the copy has no object yet, so no engine is told and no hook runs.
        copy->setEnabled(c->enabled());
        Component& ref = dst->addComponent(std::move(copy));
        map.components[c.get()] = &ref;
        map.pairs.emplace_back(c.get(), &ref);
    }
    for (auto& ch : src.children()) dst->adoptChild(copyStructure(*ch, map));
    return dst;
}

// Replaces a reference only when its target was copied. If Panel and its child Button are copied,
// a reference to Button moves to the new Button, while one to an outside Camera stays. Null is
// never a key, so null stays null.
void remap(Value& v, const CloneMap& map) {
    if (auto* o = v.as<Ref<Object>>()) {
        if (auto it = map.objects.find(o->get()); it != map.objects.end())
            *o = Ref<Object>(it->second);
    } else if (auto* c = v.as<Ref<Component>>()) {
        if (auto it = map.components.find(c->get()); it != map.components.end())
            *c = Ref<Component>(it->second);
    } else if (auto* arr = v.as<ValueArray>()) {
        for (Value& e : *arr) remap(e, map);
    } else if (auto* calls = v.as<std::vector<CallBinding>>()) {
        for (CallBinding& b : *calls)
            if (auto it = map.components.find(b.target.get()); it != map.components.end())
                b.target = Ref<Component>(it->second);
    }
}

}  // namespace

std::unique_ptr<Object> cloneTree(const Object& original) {
    CloneMap map;
    std::unique_ptr<Object> root = copyStructure(original, map);
    for (auto& [src, dst] : map.pairs) {
        for (const FieldDesc* f : src->classDesc().allFields()) {
            if (!f->isStored() || !f->get || !f->set) continue;
            // Works on a local Value, so remapping leaves the original's field alone; an asset
            // pointer is not remapped and both sides share the asset.
            Value v = f->get(*src);
            remap(v, map);
            if (!f->set(*dst, v))
                log::error("cloneTree(): field " + f->name + " of " + src->className() +
                           " on object " + src->object().name() + " could not be copied");
        }
    }
    return root;
}

}  // namespace engine
