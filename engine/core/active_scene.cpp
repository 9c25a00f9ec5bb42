/*
 * Keeps one process-wide scene name in a function-local static, empty until the first set.
 */
#include "engine/core/active_scene.h"

namespace engine {
namespace {
std::string& storage() {
    static std::string name;
    return name;
}
}  // namespace

const std::string& activeSceneName() {
    return storage();
}
void setActiveSceneName(std::string name) {
    storage() = std::move(name);
}

}  // namespace engine
