/*
 * Fills the one shared type registry, adding TouchScreen directly and the other classes through a
 * registration function per source area.
 */
#include "app/game_types.h"

#include "engine/reflect/type_registry.h"
#include "src/effects/effects_types.h"
#include "src/game/game_types.h"
#include "src/input/touch_screen.h"
#include "src/menu/menu_types.h"

void registerGameTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::shared();
    r.add<TouchScreen>();
    Games::RegisterTypes(r);
    RegisterCameraAndEffectsTypes(r);
    RegisterMenuTypes(r);
}
