#pragma once
// GameHarness: the real game inside this process, as picture-tiles runs it headless. The
// engine's and the game's component classes are registered, the shared random is seeded,
// the data and cache folders live in a fresh temporary folder (with the preference store
// opened there), and an SdlRuntime with a fixed step starts on the first scene.
//
// restart() is a quit caught and restarted: the runtime (engine, scenes, kept objects,
// textures and sounds) is torn down and a new one starts on the first scene, while the
// process-wide state (puzzle selection, audio switches, preferences) lives on, as it would
// for a game whose activity is recreated.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/sdl/sdl_runtime.h"
#include "tests/support/temp_folder.h"

namespace monkey {

struct HarnessConfig {
    glm::ivec2 size{540, 960};  // offscreen surface, pixels (or the window's size)
    // A window on SDL's dummy video driver instead of the offscreen surface, so that it can
    // be resized (see pumpEvents()).
    bool windowed = false;
    double fixedStep = 1.0 / 60;  // seconds per frame
    std::string assetsDir;        // empty: the build's assets folder
    std::string firstScene = "Menu";
    std::uint64_t seed = 1;  // the platform's shared random generator
    // Runs once the data folder exists, before the preference store reads it.
    std::function<void(const std::filesystem::path& dataDir)> beforeStart;
};

class GameHarness {
public:
    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // False, with `error` saying why, when the runtime or the first scene cannot start.
    bool start(const HarnessConfig& config, std::string& error);
    // Tears the runtime down and starts a new one (of `size` pixels) on the first scene.
    bool restart(glm::ivec2 size, std::string& error);

    engine::SdlRuntime& runtime() { return *runtime_; }
    engine::Engine& engine() { return runtime_->engine(); }
    glm::ivec2 size() const { return config_.size; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    int starts() const { return starts_; }
    // Scene loads completed by the current runtime, the first scene's included.
    std::uint64_t sceneLoads() const;

    // One frame at the fixed step; with a fixed step of 0, a frame of `seconds` real time
    // (1/60 s when not given).
    void step(double seconds = -1);
    // The platform's events (a window's resize), as the game's loop handles them each frame.
    void pumpEvents();
    std::uint64_t frames() const { return frames_; }

private:
    class LoadCounter;
    bool launch(std::string& error);

    HarnessConfig config_;
    std::unique_ptr<test_support::TempFolder> temp_;  // removed at the end
    std::filesystem::path root_;                      // its path
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::SdlRuntime> runtime_;
    LoadCounter* loads_ = nullptr;  // a subsystem of the runtime's engine
    std::uint64_t frames_ = 0;
    int starts_ = 0;
};

// The build's assets folder (PT_ASSETS_DIR), for runs that name none.
std::string defaultAssetsDir();

// Peak and current resident set size of this process, KiB.
struct Memory {
    long peakKiB = 0;
    long currentKiB = 0;
};
Memory processMemory();

}  // namespace monkey
