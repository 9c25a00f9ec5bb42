#pragma once
// Registers the menu and app-shell component classes (menu, buttons, screenshot maker,
// music player, audio toggles, ads controller).
namespace engine {
class TypeRegistry;
}
void RegisterMenuTypes(engine::TypeRegistry& registry);
