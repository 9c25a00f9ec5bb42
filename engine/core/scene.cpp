/*
 * Owns root objects and keeps their scene pointers in step with that ownership: adopt sets the
 * pointer through the whole subtree, release clears it.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

Scene::Scene(std::string name, Engine* engine, bool live)
    : name_(std::move(name)), engine_(engine), live_(live) {}

// Defined here, where Object is complete, because destroying the unique_ptr roots needs the full
// type.
Scene::~Scene() = default;

Object& Scene::createObject(std::string name) {
    return adopt(std::make_unique<Object>(std::move(name)));
}

Object& Scene::adopt(std::unique_ptr<Object> root) {
    Object& ref = *root;
    root->setSceneRecursive(this);
    roots_.push_back(std::move(root));
    return ref;
}

std::unique_ptr<Object> Scene::release(Object& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const std::unique_ptr<Object>& o) { return o.get() == &root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Object> out = std::move(*it);
    roots_.erase(it);
    out->setSceneRecursive(nullptr);
    return out;
}

// Root names may repeat. For "A/B", a first root A without a child B is passed over and the next A
// is tried.
Object* Scene::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

}  // namespace engine
