/*
 * Keeps a tree of owned objects and tells the engine when a part of it becomes active or inactive.
 * Each object sits in exactly one owning list, its parent's children_ or its scene's roots_, and
 * parent_ and scene_ are plain back pointers that must be updated with every move. setParent()
 * takes the object out through detach(), links it elsewhere, refreshes scene_ through the subtree,
 * and only then calls the engine. Activity is derived by walking up the parents, so changes
 * compare that result before and after.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/reflect/class_desc.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}

// Left to implicit destruction, components_ would go first, because it is declared after
// children_.
Object::~Object() {
    // Children first, then own components, so nothing outlives what it is attached to.
    children_.clear();
    components_.clear();
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// Sibling names may repeat: for "A/B", a first A without a B is passed over and the next A is
// tried.
Object* Object::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->name() != head) continue;
        if (slash == std::string_view::npos) return c.get();
        if (Object* o = c->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

Engine* Object::engine() const {
    return scene_ ? scene_->engine() : nullptr;
}

bool Object::isLive() const {
    return scene_ && scene_->isLive();
}

void Object::setSceneRecursive(Scene* s) {
    forEachInTree([s](Object& o) { o.scene_ = s; });
}

// Hands ownership to the caller and leaves scene_ as it was; null means that neither a parent nor
// a scene's root list holds this object.
std::unique_ptr<Object> Object::detach() {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(),
                               [&](const std::unique_ptr<Object>& o) { return o.get() == this; });
        // Moved out before the erase, which would otherwise destroy this object.
        std::unique_ptr<Object> out = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
        return out;
    }
    if (scene_) {
        Scene* s = scene_;
        auto it = std::find_if(s->roots_.begin(), s->roots_.end(),
                               [&](const std::unique_ptr<Object>& o) { return o.get() == this; });
        if (it != s->roots_.end()) {
            std::unique_ptr<Object> out = std::move(*it);
            s->roots_.erase(it);
            return out;
        }
    }
    return nullptr;
}

bool Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return true;
    // isChildOf() starts at the object itself, so this also refuses making an object its own
    // parent.
    if (newParent && newParent->isChildOf(*this)) {
        log::error("Object::setParent(): " + name_ +
                   " cannot become a child of its own descendant " + newParent->name());
        return false;
    }
    Scene* target = newParent ? newParent->scene_ : scene_;
    if (newParent && scene_ && target && scene_->engine() != target->engine()) {
        log::error("Object::setParent(): " + name_ + " and " + newParent->name() +
                   " belong to different engines");
        return false;
    }
    // Read while the old parent chain is intact, since detach() clears parent_.
    const bool wasActive = activeInHierarchy();
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();

    std::unique_ptr<Object> self = detach();
    if (!self) {
        log::error("Object::setParent(): " + name_ + " is owned by nobody; adopt it first");
        return false;
    }
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        setSceneRecursive(newParent->scene_);
    } else if (target) {
        target->roots_.push_back(std::move(self));
        setSceneRecursive(target);
    }
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1);
        glm::vec3 s = worldScale;
        // Local scale is world scale over parent scale, per axis: world 6 under a parent of 2
        // gives 3. A zero parent axis gives 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : 0;
        transform_.setLocalScale(s);
    }
    if (Engine* e = engine(); e && isLive()) {
        const bool nowActive = activeInHierarchy();
        if (nowActive && !wasActive) e->activateTree(*this);
        if (!nowActive && wasActive) e->deactivateTree(*this);
    }
    return true;
}

Object& Object::adoptChild(std::unique_ptr<Object> child) {
    Object& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    // The scene must be set first, because engine() and isLive() both read it.
    ref.setSceneRecursive(scene_);
    if (Engine* e = engine(); e && isLive()) e->activateTree(ref);
    return ref;
}

int Object::siblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::setSiblingIndex(int index) {
    auto* sib = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!sib || sib->empty()) return;
    const int from = siblingIndex();
    // The index is the final position: moving A to 2 in A, B, C leaves B, C after the erase, and
    // inserting at 2 gives B, C, A.
    const int to = std::clamp(index, 0, static_cast<int>(sib->size()) - 1);
    if (from == to) return;
    std::unique_ptr<Object> self = std::move((*sib)[from]);
    sib->erase(sib->begin() + from);
    sib->insert(sib->begin() + to, std::move(self));
}

void Object::setAsLastSibling() {
    // Relies on the clamp in setSiblingIndex() to become the last valid index.
    setSiblingIndex(1 << 30);
}

void Object::setActive(bool active) {
    if (active == active_) return;
    const bool wasActive = activeInHierarchy();
    active_ = active;
    Engine* e = engine();
    // Outside a live scene only the flag changes.
    if (!e || !isLive()) return;
    const bool nowActive = activeInHierarchy();
    // Under an inactive parent both values are false, so neither call is made.
    if (nowActive && !wasActive) e->activateTree(*this);
    if (!nowActive && wasActive) e->deactivateTree(*this);
}

Component& Object::addComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The owner is set before the engine hears of the component.
    component->object_ = this;
    components_.push_back(std::move(component));
    if (Engine* e = engine(); e && isLive()) e->componentAdded(ref);
    return ref;
}

Component* Object::getComponent(const ClassDesc& desc) const {
    for (auto& c : components_)
        if (c->classDesc().isA(desc)) return c.get();
    return nullptr;
}

std::vector<Component*> Object::getComponents(const ClassDesc& desc) const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (c->classDesc().isA(desc)) out.push_back(c.get());
    return out;
}

}  // namespace engine
