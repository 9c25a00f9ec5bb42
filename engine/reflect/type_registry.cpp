/*
 * Keeps a flat list of pointers to class descriptions and searches it by name to describe or
 * create components. The registry does not own the descriptions, so they must outlive it.
 */
#include "engine/reflect/type_registry.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

TypeRegistry& TypeRegistry::shared() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(const ClassDesc& desc) {
    for (const ClassDesc* c = &desc; c; c = c->base) {
        // Duplicates are recognised by address, not by name.
        if (std::find(classes_.begin(), classes_.end(), c) == classes_.end()) classes_.push_back(c);
    }
}

const ClassDesc* TypeRegistry::find(std::string_view name) const {
    // If two classes share a simple name, the one registered first is found.
    for (const ClassDesc* c : classes_)
        if (c->name == name) return c;
    return nullptr;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
    const ClassDesc* c = find(name);
    if (!c || !c->create) return nullptr;
    return c->create();
}

}  // namespace engine
