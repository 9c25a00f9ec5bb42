#pragma once
// Scene: a container of root objects. The engine has the loaded scene and the scene of
// objects kept across loads, both live (their components get lifecycle calls). Templates
// and objects being built by the loader sit in scenes that are not live: their components
// exist and can be read and linked, but receive no lifecycle calls.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Object;

class Scene {
public:
    Scene(std::string name, Engine* engine, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    bool isLive() const { return live_; }
    Engine* engine() const { return engine_; }

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    // Creates a root object in this scene (active, no components).
    Object& createObject(std::string name);
    // Takes a root object that belongs to no scene and no parent.
    Object& adopt(std::unique_ptr<Object> root);
    // Gives up a root object; its subtree belongs to no scene afterwards.
    std::unique_ptr<Object> release(Object& root);
    // The object at "Root/Child/..." or nullptr.
    Object* find(std::string_view path) const;

private:
    friend class Object;
    friend class Engine;
    std::string name_;
    Engine* engine_;
    bool live_;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
