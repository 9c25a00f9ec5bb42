#pragma once
// JsonSceneSource: builds the scene NAME from "scenes/NAME.json" under the assets folder (see
// scene_file.h for the format), for Engine::loadScene. Asset and template references go
// through the resource store.
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace engine {

class FileReader;
class ResourceStore;

class JsonSceneSource : public SceneSource {
public:
    // Both must outlive the source; `store` may be null (asset and template references are
    // then reported and left unset).
    JsonSceneSource(FileReader& files, ResourceStore* store) : files_(files), store_(store) {}

    // nullptr (after one error line) when the name is refused, the file is missing, or the
    // file fails as a whole. Errors inside the file are reported and the scene still builds.
    std::unique_ptr<Scene> build(Engine& engine, const std::string& name) override;

private:
    FileReader& files_;
    ResourceStore* store_;
};

}  // namespace engine
