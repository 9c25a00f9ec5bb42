#pragma once
// Deep copy of an object hierarchy through the class descriptions: every object, every
// component (made by its class's factory) and every stored field. References that point
// into the copied hierarchy are redirected to the copy; references outside stay as they are.
#include <memory>

namespace engine {

class Object;

// The copy belongs to no scene; give it to Engine::adopt or Scene::adopt.
std::unique_ptr<Object> cloneTree(const Object& original);

}  // namespace engine
