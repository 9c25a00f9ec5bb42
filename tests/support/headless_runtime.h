#pragma once
// A headless runtime on the build's assets folder, stepping 1/60 s per frame: the way the
// scene tests and benchmarks run the real game.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/sdl/sdl_runtime.h"

namespace test_support {

// Null, with `error` saying why, when the runtime cannot start.
inline std::unique_ptr<engine::SdlRuntime> StartHeadless(glm::ivec2 size, std::string& error,
                                                         const std::string& assetsDir) {
    engine::RuntimeConfig config;
    config.headless = true;
    config.size = size;
    config.assetsDir = assetsDir;
    config.fixedStep = 1.0 / 60;
    engine::SdlRuntime::Failure failure{};
    return engine::SdlRuntime::create(config, error, failure);
}

}  // namespace test_support
