#pragma once
// CheckedComponent: the base of nearly every behaviour component. On creation it links the
// component's AutoLink fields to the required sibling components, validates its configured
// fields once, initialises the other checked components of its object, of the object's
// descendants and of what its fields refer to, and only then calls OnAwake.
//
// Derived classes put their creation work in OnAwake. A class that must take the engine's
// creation call itself overrides awake() instead and so bypasses the protocol.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "src/framework/markers.h"

class CheckedComponent : public engine::Component {
    ENGINE_COMPONENT(CheckedComponent, engine::Component)
public:
    // Links; on the first call also validates and spreads initialisation.
    void InitCheckedComponent();

    // The first component of `kind` (or derived) on the same object; logs when missing.
    engine::Component* GetRequiredComponent(const engine::ClassDesc& kind);
    // All of them in attachment order; logs when there is none.
    std::vector<engine::Component*> GetRequiredComponents(const engine::ClassDesc& kind);
    template <class T>
    T* GetRequiredComponent() {
        return static_cast<T*>(GetRequiredComponent(T::staticClass()));
    }
    template <class T>
    std::vector<T*> GetRequiredComponents() {
        std::vector<T*> out;
        for (engine::Component* c : GetRequiredComponents(T::staticClass()))
            out.push_back(static_cast<T*>(c));
        return out;
    }

    bool IsInitialized() const { return isInitialized; }
    // Class name + " on object " + object name.
    std::string PrintScriptLocation() const;

protected:
    // The creation hook of the class; runs at the end of every creation call.
    virtual void OnAwake() {}
    // The creation protocol.
    void awake() override;

private:
    void LinkRequiredComponents();
    void LinkRequiredComponentsOnHierarchyLevel(const engine::ClassDesc& level);
    void LinkComponentsInBaseClassOf(const engine::ClassDesc& level);
    void CheckSetup();
    void InitializeOtherScriptsOnThisObject();
    void InitializeLinkedObjects();

    bool isInitialized = false;
};

// Does any required-component declaration that holds for `level` (own or inherited) name
// exactly `kind`? Identity of kinds: a base or derived kind does not match.
bool IsComponentAmongRequired(const engine::ClassDesc& kind, const engine::ClassDesc& level);

// Calls f(field) for every field of the level view of `level`: all fields it declares, in
// declaration order, then the non-private fields of each ancestor, nearest first.
template <class F>
void ForEachFieldOfLevelView(const engine::ClassDesc& level, F&& f) {
    for (const engine::FieldDesc& field : level.fields) f(field);
    for (const engine::ClassDesc* c = level.base; c; c = c->base)
        for (const engine::FieldDesc& field : c->fields)
            if (field.visibility != engine::Visibility::Private) f(field);
}

// A class derived from CheckedComponent (CheckedComponent itself does not count).
bool IsCheckedComponentClass(const engine::ClassDesc* desc);
