#pragma once
// Reads the live game the way the state dump does: components found by their registered
// class name and fields read through their class descriptions. Nothing here needs the
// header of the class it reads, so a check for a puzzle comes alive as soon as its class is
// registered and its scene exists.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/value.h"

namespace engine {
class Component;
class Engine;
class Object;
}  // namespace engine

namespace monkey {

// Every component of the class named `className` (or of a class derived from it) on a live
// object of the loaded and the kept scene whose destruction has not been asked for. Empty
// when no such class is registered.
std::vector<engine::Component*> findComponents(engine::Engine& engine, std::string_view className);
engine::Component* findComponent(engine::Engine& engine, std::string_view className);

// True when the object or one of its ancestors waits for destruction.
bool goingAway(const engine::Object& object);

// The field's value; an empty Value when the class chain describes no such field.
engine::Value readField(const engine::Component& c, std::string_view field);
bool hasField(const engine::Component& c, std::string_view field);
bool readBool(const engine::Component& c, std::string_view field, bool fallback = false);
std::int64_t readInt(const engine::Component& c, std::string_view field, std::int64_t fallback = 0);
glm::vec3 readVec3(const engine::Component& c, std::string_view field, glm::vec3 fallback = {});
// A component reference (nullptr when unset or gone).
engine::Component* readComponent(const engine::Component& c, std::string_view field);
// An array of component references, in order; nullptr for an element that is unset or gone.
std::vector<engine::Component*> readComponents(const engine::Component& c, std::string_view field);

}  // namespace monkey
