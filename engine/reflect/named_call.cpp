/*
 * Looks up operations by name in a component's class description and calls them, on one component
 * or over a whole object tree. deliverToHierarchy first collects the components that have the
 * operation, then calls each through invokeNamed.
 */
#include "engine/reflect/named_call.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/class_desc.h"

namespace engine {

bool invokeNamed(Component& target, std::string_view op) {
    const Operation* fn = target.classDesc().findOperation(op);
    if (!fn) return false;
    (*fn)(target);
    return true;
}

int deliverToHierarchy(Object& root, std::string_view op) {
    // Snapshot first: a call may change the hierarchy it is delivered over.
    std::vector<Ref<Component>> targets;
    root.forEachInTree([&](Object& o) {
        for (auto& c : o.components())
            if (c->classDesc().findOperation(op)) targets.emplace_back(c.get());
    });
    int delivered = 0;
    // An earlier call may have left a Ref with no component; such an entry is skipped and not
    // counted.
    for (auto& t : targets)
        if (Component* c = t.get(); c && invokeNamed(*c, op)) ++delivered;
    return delivered;
}

}  // namespace engine
