#pragma once
// Registers every class the puzzle scenes name: the engine's own, the touch hub and the
// game's classes (registering a class twice is harmless).
#include "engine/reflect/type_registry.h"
#include "src/game/game_types.h"
#include "src/input/touch_screen.h"

inline void RegisterSceneTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::shared();
    engine::registerEngineTypes(r);
    r.add<TouchScreen>();
    Games::RegisterTypes(r);
}
