/*
 * Carries a checked component through creation: awake runs InitCheckedComponent unless the class
 * is marked otherwise, then OnAwake. Initialisation links fields first, so validation sees the
 * linked values, and then spreads to other components, which run the same steps. The isInitialized
 * flag is what ends that spreading when components refer to each other. Linking and spreading both
 * work from the engine's field descriptions, so a field has to be described to take part.
 */
#include "src/framework/checked_component.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/reflect/named_call.h"
#include "src/framework/field_validation.h"

ENGINE_DEFINE_COMPONENT(CheckedComponent)
void CheckedComponent::describe(engine::ClassBuilder<CheckedComponent>& c) {
    c.field("isInitialized", &CheckedComponent::isInitialized).isPrivate();
    // InitializeOtherScriptsOnThisObject delivers this operation by its name, so the two strings
    // must stay equal.
    c.operation("InitCheckedComponent", &CheckedComponent::InitCheckedComponent);
}

// Accepts null, so callers can pass a base or a field's reference class without testing it first.
bool IsCheckedComponentClass(const engine::ClassDesc* desc) {
    return desc && desc != &CheckedComponent::staticClass() &&
           desc->isA(CheckedComponent::staticClass());
}

// Searches from the level up through its bases, so a requirement declared by a base also holds for
// derived classes, but not the other way round. Descriptions are compared by address.
bool IsComponentAmongRequired(const engine::ClassDesc& kind, const engine::ClassDesc& level) {
    for (const engine::ClassDesc* c = &level; c; c = c->base)
        for (const auto& decl : c->requiredComponents)
            for (engine::ClassDescFn fn : decl)
                if (fn && &fn() == &kind) return true;
    return false;
}

// A class with the marker still gets OnAwake, but its links may not be set by then; a call of
// InitCheckedComponent from elsewhere can still initialise it.
void CheckedComponent::awake() {
    const engine::ClassDesc& desc = classDesc();
    if (desc.hasAttribute(markers<CanBeAddedInRuntime>())) {
        engine::log::info("Component " + desc.name +
                          " can be added in runtime, Rouse skips InitCheckedComponent");
    } else {
        InitCheckedComponent();
    }
    OnAwake();
}

void CheckedComponent::InitCheckedComponent() {
    // Stands before the flag test, so every call links again and picks up siblings that changed
    // since the last one.
    LinkRequiredComponents();
    // If A and B refer to each other, A sets its flag and calls B, B calls A, and A returns here
    // instead of recursing without end.
    if (isInitialized) return;
    // Set before the steps below, so every call that reaches this component again while
    // they run returns at once.
    isInitialized = true;
    CheckSetup();
    InitializeOtherScriptsOnThisObject();
    InitializeLinkedObjects();
}

void CheckedComponent::LinkRequiredComponents() {
    LinkRequiredComponentsOnHierarchyLevel(classDesc());
}

// Handles one class level and then its base. The view of a derived class leaves out the private
// fields of its ancestors, so those are reached only when their own class is the level. Inherited
// fields that are not private can be set more than once.
void CheckedComponent::LinkRequiredComponentsOnHierarchyLevel(const engine::ClassDesc& level) {
    ForEachFieldOfLevelView(level, [&](const engine::FieldDesc& f) {
        if (!f.hasAttribute(markers<AutoLink>()) || !f.set) return;
        if (f.kind == engine::ValueKind::Array) {
            const engine::ClassDesc* k = f.refClass();
            if (f.elementKind != engine::ValueKind::ComponentRef || !k ||
                !IsComponentAmongRequired(*k, level))
                return;
            // The field gets a new array, not an extended one, so repeated linking leaves no
            // duplicates. If no sibling is found, the array becomes empty.
            engine::ValueArray linked;
            for (engine::Component* c : GetRequiredComponents(*k))
                linked.emplace_back(engine::Ref<engine::Component>(c));
            f.set(*this, std::move(linked));
        } else if (f.kind == engine::ValueKind::ComponentRef) {
            const engine::ClassDesc* k = f.refClass();
            if (!k || !IsComponentAmongRequired(*k, level)) return;
            // A missing sibling is logged by the call, and the field is then set to a null
            // reference, which replaces any earlier link.
            f.set(*this, engine::Ref<engine::Component>(GetRequiredComponent(*k)));
        }
    });
    LinkComponentsInBaseClassOf(level);
}

void CheckedComponent::LinkComponentsInBaseClassOf(const engine::ClassDesc& level) {
    // Ends the recursion at CheckedComponent itself, which does not count as a checked class.
    if (IsCheckedComponentClass(level.base)) LinkRequiredComponentsOnHierarchyLevel(*level.base);
}

engine::Component* CheckedComponent::GetRequiredComponent(const engine::ClassDesc& kind) {
    engine::Component* c = object().getComponent(kind);
    if (!c)
        engine::log::error("Component " + kind.name + " is required by " + PrintScriptLocation() +
                           " but the component is missing");
    return c;
}

std::vector<engine::Component*> CheckedComponent::GetRequiredComponents(
    const engine::ClassDesc& kind) {
    std::vector<engine::Component*> all = object().getComponents(kind);
    if (all.empty())
        engine::log::error("Component " + kind.name + " is required by " + PrintScriptLocation() +
                           " but the component is missing");
    return all;
}

void CheckedComponent::CheckSetup() {
    ValidateConfiguredFields(*this);
}

void CheckedComponent::InitializeOtherScriptsOnThisObject() {
    engine::deliverToHierarchy(object(), "InitCheckedComponent");
}

void CheckedComponent::InitializeLinkedObjects() {
    auto initialize = [](const engine::Value& v) {
        const auto* r = v.as<engine::Ref<engine::Component>>();
        if (!r) return;
        // The cast gives null for an absent target or one that is not a checked component, and
        // both are skipped.
        if (auto* target = dynamic_cast<CheckedComponent*>(r->get()))
            target->InitCheckedComponent();
    };
    ForEachFieldOfLevelView(classDesc(), [&](const engine::FieldDesc& f) {
        // The field's declared class decides: a field declared as a plain engine::Component is not
        // followed, even when it holds a checked component.
        if (!f.get || !IsCheckedComponentClass(f.refClass())) return;
        if (f.kind == engine::ValueKind::ComponentRef) {
            initialize(f.get(*this));
        } else if (f.kind == engine::ValueKind::Array &&
                   f.elementKind == engine::ValueKind::ComponentRef) {
            // Kept in a named local because items points into it for the whole loop.
            const engine::Value arr = f.get(*this);
            if (const auto* items = arr.as<engine::ValueArray>())
                for (const engine::Value& e : *items) initialize(e);
        }
    });
}

std::string CheckedComponent::PrintScriptLocation() const {
    return classDesc().name + " on object " + object().name();
}
