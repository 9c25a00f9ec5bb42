/*
 * Answers questions about a class by walking from its own description up the base pointers until
 * they end in null. Checks and name lookups stop at the first match, so a derived class's field or
 * operation hides an ancestor's of the same name, while allFields collects the whole chain.
 */
#include "engine/reflect/class_desc.h"

#include <algorithm>

namespace engine {

bool ClassDesc::isA(const ClassDesc& other) const {
    // Addresses are compared, not names, so a class must have a single description.
    for (const ClassDesc* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

bool ClassDesc::hasAttribute(std::uint32_t flag) const {
    // If flag holds several bits, one shared bit is enough.
    for (const ClassDesc* c = this; c; c = c->base)
        if (c->attributes & flag) return true;
    return false;
}

bool ClassDesc::isBuiltIn() const {
    for (const ClassDesc* c = this; c; c = c->base)
        if (c->builtIn) return true;
    return false;
}

const Operation* ClassDesc::findOperation(std::string_view opName) const {
    for (const ClassDesc* c = this; c; c = c->base) {
        auto it = c->operations.find(opName);
        if (it != c->operations.end()) return &it->second;
    }
    return nullptr;
}

const FieldDesc* ClassDesc::findField(std::string_view fieldName) const {
    for (const ClassDesc* c = this; c; c = c->base)
        for (const FieldDesc& f : c->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

std::vector<const FieldDesc*> ClassDesc::allFields() const {
    std::vector<const ClassDesc*> chain;
    for (const ClassDesc* c = this; c; c = c->base) chain.push_back(c);
    std::vector<const FieldDesc*> out;
    // The chain was gathered from derived to root, so it is read backwards; a field name declared
    // at two levels appears twice.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldDesc& f : (*it)->fields) out.push_back(&f);
    return out;
}

}  // namespace engine
