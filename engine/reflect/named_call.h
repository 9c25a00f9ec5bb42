#pragma once
// Named-call delivery: calls a named operation (from the class descriptions) on components,
// passing over those whose class has no such operation. The one place the engine calls
// by name; scene files' click bindings use it too.
#include <string_view>

namespace engine {

class Component;
class Object;

// Calls `op` on `target` if its class (or an ancestor) has it. True when it was called.
bool invokeNamed(Component& target, std::string_view op);

// Calls `op` on every component of `root` and of all its descendants (inactive ones
// included), parents before children, components in attachment order. Returns how many
// received it. Components added or objects created by a call are not visited by it.
int deliverToHierarchy(Object& root, std::string_view op);

}  // namespace engine
