/*
 * Fills an engine the caller owns with these subsystems and returns its resource store, which
 * callers need to build their scene source. The fixed step is 1/60 s. The store is created first
 * because the loader registrations at the end need it.
 */
#pragma once
// The fuzzers' live engine: the game's subsystems, everything but drawing, with the resource
// store reading `files` (which must outlive the engine).
#include <memory>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/assets/resource_store.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/file_reader.h"
#include "engine/input/input.h"
#include "engine/physics/physics_2d.h"
#include "engine/ui/ui_loaders.h"
#include "engine/ui/ui_system.h"

inline engine::ResourceStore& addGameSubsystems(engine::Engine& e, engine::FileReader& files) {
    e.setFixedStep(1.0 / 60);
    auto& store = e.addSubsystem(std::make_unique<engine::ResourceStore>(files));
    store.setEngine(&e);
    // Input goes in ahead of UISystem, whose beginFrame dispatches presses from input that must
    // already be polled.
    e.addSubsystem(std::make_unique<engine::Input>());
    e.addSubsystem(std::make_unique<engine::UISystem>());
    e.addSubsystem(std::make_unique<engine::Physics2D>(e));
    auto& audio = e.addSubsystem(std::make_unique<engine::AudioSystem>());
    e.addSubsystem(std::make_unique<engine::SimulatedAdsSdk>(0.0));
    engine::registerUiLoaders(store);
    engine::registerAudioLoaders(store, audio);
    return store;
}
