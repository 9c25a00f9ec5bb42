#pragma once
// SingletonTemplate: a base for components that exist once per process as part of a stored
// object template. A derived class names its template in a static accessor:
//
//     static Settings* Instance() { return GetSingletonTemplateComponent<Settings>("Settings"); }
//
// The first lookup of a kind loads the template from the resource store, takes the kind's
// component from the template's root, initialises it (InitCheckedComponent) and registers
// it; every later lookup of that kind returns what was registered, whatever name it gives.
// The component lives on the template itself: scene changes never destroy it and its
// OnAwake never runs.
//
// A missing template, or one without the component, is reported once and the kind is
// registered as absent: every later lookup returns nullptr without a message.
#include <string>
#include <typeindex>
#include <unordered_map>

#include "src/framework/checked_component.h"

namespace engine {
class Engine;
class ResourceStore;
}  // namespace engine

class SingletonTemplate : public CheckedComponent {
    ENGINE_COMPONENT(SingletonTemplate, CheckedComponent)
public:
    // The store templates are loaded from; nullptr: none (every lookup reports the template
    // missing).
    static void UseResourceStore(engine::ResourceStore* store);
    // The store of `engine`, the one its scenes are loaded with; the app calls it once the
    // engine is assembled, and UseResourceStore(nullptr) before it goes.
    static void UseResourceStoreOf(engine::Engine& engine);
    // Forgets every registration (tests only).
    static void ResetRegistryForTests();

protected:
    template <class T>
    static T* GetSingletonTemplateComponent(const std::string& templateName) {
        return static_cast<T*>(Lookup(T::staticClass(), templateName));
    }

private:
    static SingletonTemplate* Lookup(const engine::ClassDesc& kind,
                                     const std::string& templateName);
    static std::unordered_map<const engine::ClassDesc*, engine::Ref<SingletonTemplate>>&
    templates();
};
