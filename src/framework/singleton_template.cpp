/*
 * Keeps one component per class: the first request loads it from a stored template, and later ones
 * are answered from a table keyed by the class descriptor. The store pointer is borrowed and sits
 * in a static slot, so it has to be set before the first lookup.
 */
#include "src/framework/singleton_template.h"

#include "engine/assets/resource_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {
engine::ResourceStore*& storeSlot() {
    static engine::ResourceStore* store = nullptr;
    return store;
}
}  // namespace

ENGINE_DEFINE_COMPONENT(SingletonTemplate)
void SingletonTemplate::describe(engine::ClassBuilder<SingletonTemplate>&) {}

void SingletonTemplate::UseResourceStore(engine::ResourceStore* store) {
    storeSlot() = store;
}

void SingletonTemplate::UseResourceStoreOf(engine::Engine& engine) {
    UseResourceStore(engine.subsystem<engine::ResourceStore>());
}

void SingletonTemplate::ResetRegistryForTests() {
    templates().clear();
}

std::unordered_map<const engine::ClassDesc*, engine::Ref<SingletonTemplate>>&
SingletonTemplate::templates() {
    static std::unordered_map<const engine::ClassDesc*, engine::Ref<SingletonTemplate>> table;
    return table;
}

SingletonTemplate* SingletonTemplate::Lookup(const engine::ClassDesc& kind,
                                             const std::string& templateName) {
    auto& table = templates();
    // The test is whether an entry exists, not whether it holds a component, so a kind registered
    // as null is answered here without another load.
    if (auto it = table.find(&kind); it != table.end()) return it->second.get();

    engine::Object* root = storeSlot() ? storeSlot()->loadTemplate(templateName) : nullptr;
    if (!root) {
        engine::log::error("Template '" + templateName +
                           "' has not been found in Resources folder!");
        table[&kind] = nullptr;
        return nullptr;
    }
    auto* component = dynamic_cast<SingletonTemplate*>(root->getComponent(kind));
    if (!component)
        engine::log::error("No '" + kind.name + "' component is attached to template '" +
                           templateName + "'!");
    // Registration comes before initialisation, so a lookup of the same kind made from
    // InitCheckedComponent finds this entry instead of loading the template again.
    table[&kind] = component;
    if (component) component->InitCheckedComponent();
    return component;
}
