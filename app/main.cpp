#include "engine/core/engine.h"
#include "engine/reflect/type_registry.h"

int main() {
    engine::registerEngineTypes(engine::TypeRegistry::shared());
    engine::Engine e;
    e.step(0);
    return 0;
}
