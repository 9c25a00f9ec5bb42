#pragma once
// Object: a scene object. It has a name, its own active flag, a transform, ordered
// children and components in attachment order. It owns its children and components.
//
// Lifecycle calls (see engine.h for the order within a frame) reach its components only
// while it belongs to a live scene:
//   - awake: when the object is active in the hierarchy as it joins a live scene, or, for
//     an inactive one, when it first becomes active; also for a component added later to
//     an active object. Called once.
//   - onEnable / onDisable: whenever "object active in hierarchy and component enabled"
//     turns true / false, after awake.
//   - start: before the component's first update; update: every frame.
//   - onDestroy: when destruction completes at the end of the frame (only if awoken).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/class_desc.h"

namespace engine {

class Component;
class Engine;
class Scene;
struct ClassDesc;

class Object : public Lifetime {
public:
    explicit Object(std::string name = "GameObject");
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // "Root/Child/Name" from the scene root.
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // --- hierarchy ---
    Object* parent() const { return parent_; }
    Object& root();
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Descendant at a relative path "A/B", or nullptr.
    Object* find(std::string_view path) const;
    // Re-parents (nullptr = scene root). keepWorld keeps the world placement; otherwise the
    // local values stay. Refused (with a log error) when it would create a cycle or cross
    // scenes of different engines.
    bool setParent(Object* newParent, bool keepWorld = true);
    // Takes a new child that belongs to nobody (built by the loader or a clone) as the last
    // child; in a live scene it comes to life at once. Returns the child.
    Object& adoptChild(std::unique_ptr<Object> child);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    bool isChildOf(const Object& ancestor) const;  // ancestor itself included

    // --- activity ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Scene* scene() const { return scene_; }
    Engine* engine() const;
    bool isLive() const;  // in a live scene
    bool destroyRequested() const { return destroyRequested_; }

    // --- components ---
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // First component of the class or a class derived from it, in attachment order.
    Component* getComponent(const ClassDesc& desc) const;
    std::vector<Component*> getComponents(const ClassDesc& desc) const;
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* t = as<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = as<T>(*c)) out.push_back(t);
        return out;
    }
    // `c` as a T, or nullptr. Described component classes are matched by walking their class
    // descriptions (a few pointer comparisons); anything else (interfaces) by dynamic_cast.
    template <class T, class C = Component>  // C keeps Component a dependent type here
    static T* as(C& c) {
        if constexpr (requires { T::staticClass(); }) {
            const ClassDesc& d = T::staticClass();
            if (d.type == &typeid(T))  // T describes itself (not only an ancestor)
                return c.classDesc().isA(d) ? static_cast<T*>(&c) : nullptr;
        }
        return dynamic_cast<T*>(&c);
    }
    // This object first, then descendants depth first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    // Visits this object and every descendant, parents before children.
    template <class F>
    void forEachInTree(F&& f) {
        f(*this);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInTree(f);
    }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }
    void setSceneRecursive(Scene* s);
    std::unique_ptr<Object> detach();  // from parent or scene

    std::string name_;
    Transform transform_{*this};
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyRequested_ = false;
};

}  // namespace engine
