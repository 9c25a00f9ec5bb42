/*
 * Looks up components and their fields by name at run time, through the type registry and class
 * descriptions. The typed readers all go through readField() and turn an empty or differently
 * typed Value into a fallback or null, so a caller needs no check of its own before reading. The
 * pointers handed out are not owned and must not be kept past the component's destruction.
 */
#include "tests/monkey/field_access.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/reflect/class_desc.h"
#include "engine/reflect/type_registry.h"

namespace monkey {

// Walks up to the root, because a request made on a parent does not show in the child's own flag.
bool goingAway(const engine::Object& object) {
    for (const engine::Object* o = &object; o; o = o->parent())
        if (o->destroyRequested()) return true;
    return false;
}

std::vector<engine::Component*> findComponents(engine::Engine& engine, std::string_view className) {
    std::vector<engine::Component*> out;
    const engine::ClassDesc* desc = engine::TypeRegistry::shared().find(className);
    if (!desc) return out;
    engine.forEachObject([&](engine::Object& o) {
        if (goingAway(o)) return;
        // The object may stay while one of its components is going, so each component's own flag
        // is tested too.
        for (const auto& c : o.components())
            if (!c->destroyRequested() && c->classDesc().isA(*desc)) out.push_back(c.get());
    });
    return out;
}

// The first match in the engine's object order; further matches are ignored.
engine::Component* findComponent(engine::Engine& engine, std::string_view className) {
    const std::vector<engine::Component*> all = findComponents(engine, className);
    return all.empty() ? nullptr : all.front();
}

// A field that is described but has no getter reads as empty, just like an unknown one.
engine::Value readField(const engine::Component& c, std::string_view field) {
    const engine::FieldDesc* f = c.classDesc().findField(field);
    if (!f || !f->get) return {};
    return f->get(c);
}

bool hasField(const engine::Component& c, std::string_view field) {
    const engine::FieldDesc* f = c.classDesc().findField(field);
    return f && f->get;
}

bool readBool(const engine::Component& c, std::string_view field, bool fallback) {
    // The Value is held in a local because as() returns a pointer, which must not outlive what it
    // points to.
    const engine::Value v = readField(c, field);
    const bool* b = v.as<bool>();
    return b ? *b : fallback;
}

std::int64_t readInt(const engine::Component& c, std::string_view field, std::int64_t fallback) {
    const engine::Value v = readField(c, field);
    const std::int64_t* i = v.as<std::int64_t>();
    return i ? *i : fallback;
}

glm::vec3 readVec3(const engine::Component& c, std::string_view field, glm::vec3 fallback) {
    const engine::Value v = readField(c, field);
    const glm::vec3* p = v.as<glm::vec3>();
    return p ? *p : fallback;
}

engine::Component* readComponent(const engine::Component& c, std::string_view field) {
    const engine::Value v = readField(c, field);
    const engine::Ref<engine::Component>* r = v.as<engine::Ref<engine::Component>>();
    return r ? r->get() : nullptr;
}

std::vector<engine::Component*> readComponents(const engine::Component& c, std::string_view field) {
    std::vector<engine::Component*> out;
    const engine::Value v = readField(c, field);
    const engine::ValueArray* items = v.as<engine::ValueArray>();
    if (!items) return out;
    for (const engine::Value& item : *items) {
        const engine::Ref<engine::Component>* r = item.as<engine::Ref<engine::Component>>();
        // Unset elements are kept as null, so that an index here matches the index in the field's
        // array.
        out.push_back(r ? r->get() : nullptr);
    }
    return out;
}

}  // namespace monkey
