#pragma once
// Base of every loaded resource (texture, sprite, audio clip, font). Assets are shared
// through std::shared_ptr: the resource store keeps one, components that use it keep
// others, and the store releases what nothing else references.
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // The resource path it was loaded from ("Portraits/Pictures/3"), or empty when made in code.
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }
    // The display name; renameable (a picture's texture is renamed after its theme).
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

private:
    std::string path_;
    std::string name_;
};

}  // namespace engine
