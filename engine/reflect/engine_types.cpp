#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
    registry.add(Component::staticClass());
}

}  // namespace engine
