/*
 * Makes a Scene from its name in three steps: check the name, read the file's bytes, fill a fresh
 * Scene from them. A step that fails logs one line and returns nullptr.
 */
#include "engine/assets/json_scene_source.h"

#include "engine/assets/asset_paths.h"
#include "engine/assets/scene_file.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Scene> JsonSceneSource::build(Engine& engine, const std::string& name) {
    if (!isSafeSceneName(name)) {
        // The name may hold a NUL: show it up to there.
        log::error("JsonSceneSource: refused scene name \"" + std::string(name.c_str()) +
                   "\": a scene name is a plain file name in scenes/, without '/', '\\', \"..\" "
                   "or NUL, and not empty");
        return nullptr;
    }
    const std::string file = "scenes/" + name + ".json";
    std::string error;
    auto bytes = files_.read(file, error);
    if (!bytes) {
        log::error(file + ": cannot read the scene file: " + error);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name, &engine, false);
    // On false the error is logged without adding the file name, and the partly filled scene is
    // destroyed on return.
    if (!buildSceneFile(*bytes, file, *scene, store_, error)) {
        log::error(error);
        return nullptr;
    }
    return scene;
}

}  // namespace engine
