#pragma once
// Registers the camera controllers and the visual effects.
namespace engine {
class TypeRegistry;
}
void RegisterCameraAndEffectsTypes(engine::TypeRegistry& registry);
