/*
 * Sets up and tears down a whole game runtime for a test run. start() prepares what belongs to the
 * process (SDL's environment, folders, registered types, random seed, preferences) and then calls
 * launch(), which builds the runtime and loads the first scene. restart() repeats only the
 * launch() part, so the process-wide state carries over. The runtime exists only after a
 * successful start() or restart(), and step() and pumpEvents() need it.
 */
#include "tests/monkey/game_harness.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "app/game_types.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/paths.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/subsystem.h"
#include "engine/reflect/type_registry.h"

#ifndef PT_ASSETS_DIR
#define PT_ASSETS_DIR ""
#endif

namespace monkey {

namespace fs = std::filesystem;

std::string defaultAssetsDir() {
    return PT_ASSETS_DIR;
}

// Counts the engine's scene loads: its hook runs once each load has completed.
class GameHarness::LoadCounter : public engine::Subsystem {
public:
    void sceneLoaded(engine::Engine&) override { ++loads; }
    std::uint64_t loads = 0;
};

// Starts again from 0 with every runtime, since each launch() adds a new counter; also 0 while
// there is no runtime.
std::uint64_t GameHarness::sceneLoads() const {
    return loads_ ? loads_->loads : 0;
}

GameHarness::GameHarness() = default;

GameHarness::~GameHarness() {
    // The counter belongs to the engine, so the pointer is dropped before the runtime goes. The
    // preference store closes next, while its folder still exists, and the temporary folder is
    // removed last.
    loads_ = nullptr;
    runtime_.reset();
    engine::Preferences::shared().close();
    engine::paths::setDataDir({});
    engine::paths::setCacheDir({});
    temp_.reset();
}

bool GameHarness::start(const HarnessConfig& config, std::string& error) {
    config_ = config;
    if (config_.assetsDir.empty()) config_.assetsDir = defaultAssetsDir();

    // The SDL drivers every headless run of the game pins (see the platform notes): no
    // display, no sound card, the software renderer.
    ::setenv("SDL_VIDEODRIVER", "dummy", config_.windowed ? 1 : 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);

    temp_ = std::make_unique<test_support::TempFolder>("pt-monkey");
    if (temp_->root().empty()) {
        error = "cannot make a temporary folder under /tmp";
        return false;
    }
    root_ = temp_->root();
    dataDir_ = root_ / "data";
    engine::paths::setDataDir(dataDir_);
    engine::paths::setCacheDir(root_ / "cache");

    // The registry is shared by the whole process, so a second harness must not register the same
    // types again.
    static bool registered = false;
    if (!registered) {
        engine::registerEngineTypes(engine::TypeRegistry::shared());
        registerGameTypes();
        registered = true;
    }
    // Seeded here and not in launch(), so restart() does not rewind the random sequence.
    engine::random::seed(config_.seed);
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (config_.beforeStart) config_.beforeStart(dataDir_);
    // As the game does: the store lives in memory only when there is no data folder.
    const fs::path data = engine::paths::dataDir();
    if (!data.empty()) engine::Preferences::shared().open(data / "preferences.json");
    return launch(error);
}

bool GameHarness::restart(glm::ivec2 size, std::string& error) {
    // The old runtime is destroyed before the new one is created, so the two never exist together.
    // If launch() then fails, no runtime is left.
    loads_ = nullptr;
    runtime_.reset();
    config_.size = size;
    return launch(error);
}

bool GameHarness::launch(std::string& error) {
    // Quit is process-wide state: a request left by the previous runtime would otherwise still
    // stand for the new one.
    engine::app::clearQuit();
    engine::RuntimeConfig rc;
    rc.headless = !config_.windowed;
    rc.size = config_.size;
    rc.assetsDir = config_.assetsDir;
    rc.fixedStep = config_.fixedStep;
    engine::SdlRuntime::Failure failure{};
    runtime_ = engine::SdlRuntime::create(rc, error, failure);
    if (!runtime_) return false;
    ++starts_;
    // Added before the first scene is loaded, so that this load is counted too.
    loads_ = &runtime_->engine().addSubsystem(std::make_unique<LoadCounter>());
    if (!runtime_->engine().loadSceneNow(config_.firstScene)) {
        error = "the scene \"" + config_.firstScene + "\" could not be loaded from " +
                config_.assetsDir;
        // loads_ points into the engine that is about to be destroyed. starts_ keeps its
        // increment, so it also counts runtimes whose first scene failed.
        loads_ = nullptr;
        runtime_.reset();
        return false;
    }
    return true;
}

void GameHarness::pumpEvents() {
    runtime_->pumpEvents();
}

void GameHarness::step(double seconds) {
    runtime_->engine().step(seconds < 0 ? 1.0 / 60 : seconds);
    ++frames_;
}

// Linux gives ru_maxrss in KiB, and statm in pages, with total size first and resident size
// second. With 4096-byte pages, 1000 resident pages make 1000 * 4 = 4000 KiB. A figure that cannot
// be read stays 0.
Memory processMemory() {
    Memory m;
    struct rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) == 0) m.peakKiB = usage.ru_maxrss;
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (statm >> pages >> resident) m.currentKiB = resident * (::sysconf(_SC_PAGESIZE) / 1024);
    return m;
}

}  // namespace monkey
