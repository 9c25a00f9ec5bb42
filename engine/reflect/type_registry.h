#pragma once
// The type registry: every component class the scene files may name, engine and system
// alike. Registration is explicit (app/ and test fixtures call the register functions),
// so no class is lost to the linker dropping an unreferenced file.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/reflect/class_desc.h"

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& shared();

    template <class T>
    void add() {
        add(T::staticClass());
    }
    // Adds the class and, if missing, its ancestors. Adding twice is harmless.
    void add(const ClassDesc& desc);

    const ClassDesc* find(std::string_view name) const;
    // nullptr when the name is unknown or the class is abstract.
    std::unique_ptr<Component> create(std::string_view name) const;
    const std::vector<const ClassDesc*>& all() const { return classes_; }

private:
    std::vector<const ClassDesc*> classes_;
};

// The engine's own component classes.
void registerEngineTypes(TypeRegistry& registry);

}  // namespace engine
