// Scene and template files (engine/assets/scene_file.h; templates use the same format): any
// bytes as "scenes/fuzz.json". Building never crashes. A file that builds is then loaded as
// the scene of a live engine with the game's subsystems (everything but drawing) and run for
// a few frames, so every component of the game gets its lifecycle calls with whatever values
// the file gave its fields: a field left unset or out of range must not crash it either.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "app/game_types.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_file.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_registry.h"
#include "fuzz/game_subsystems.h"
#include "src/audio/audio_settings.h"
#include "src/menu/build_settings.h"
#include "src/menu/puzzle_selection.h"

namespace {

// The templates, settings and scenes the fuzzed file may name come from the real assets.
engine::DiskFileReader& assets() {
    static engine::DiskFileReader reader(std::string(PT_SOURCE_DIR) + "/assets");
    return reader;
}

class BytesSource : public engine::SceneSource {
public:
    BytesSource(std::span<const std::uint8_t> bytes, engine::ResourceStore& store)
        : bytes_(bytes), store_(store) {}
    std::unique_ptr<engine::Scene> build(engine::Engine& e, const std::string& name) override {
        auto scene = std::make_unique<engine::Scene>(name, &e, false);
        std::string error;
        if (!engine::buildSceneFile(bytes_, "scenes/" + name + ".json", *scene, &store_, error))
            return nullptr;
        return scene;
    }

private:
    std::span<const std::uint8_t> bytes_;
    engine::ResourceStore& store_;
};

// Process-wide state a scene's components may leave behind, back to a fresh run's.
void resetProcessState() {
    PuzzleSelection::ResetForTests();
    Audio::Settings::ResetForTests();
    BuildSettings::ResetForTests();
    engine::Preferences::shared().close();
    engine::app::clearQuit();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setStderr(false);
    engine::registerEngineTypes(engine::TypeRegistry::shared());
    registerGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    {
        // Built alone, as the loader builds a template.
        engine::Scene scene("fuzz", nullptr, false);
        std::string error;
        if (!engine::buildSceneFile(bytes, "resources/Fuzz.json", scene, nullptr, error)) return 0;
    }
    resetProcessState();
    {
        engine::Engine e;
        engine::ResourceStore& store = addGameSubsystems(e, assets());
        e.setSceneSource(std::make_unique<BytesSource>(bytes, store));
        if (e.loadSceneNow("fuzz"))
            for (int frame = 0; frame < 3; ++frame) e.step();
    }
    resetProcessState();
    return 0;
}
