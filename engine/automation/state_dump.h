#pragma once
// The state dump: one JSON document describing every live object, for scripts (`dump FILE`)
// and for anyone looking at a run from outside.
//
//   { "frame": 120, "time": 2.0, "scene": "Menu",
//     "objects": [ OBJECT, ... ],   roots of the loaded scene, in order
//     "kept":    [ OBJECT, ... ],   roots of the scene kept across loads
//     "statics": { ... } }          what registerDumpStatics (dump_statics.h) collects
//   OBJECT = { "path": "Canvas/BtnTheme", "name": "BtnTheme", "active": true (own flag),
//              "position": [x, y, z] (world), "rotation": { "x", "y", "z", "w" } (world
//              quaternion), "angleZ": degrees (world rotation about z, 0..360, to 1e-4),
//              "scale": [x, y, z] (local),
//              "components": [ { "class": "Button", "enabled": true,
//                                "fields": { "interactable": true, ... } }, ... ],
//              "children": [ OBJECT, ... ] }
// Every described field of a component's class chain is listed (private ones too), written
// as value_json.h says. "time" is scaled game time in seconds; "frame" the frames started.
#include <filesystem>

#include "engine/automation/value_json.h"

namespace engine {

class Component;
class Engine;
class Object;

DumpJson dumpState(Engine& engine);
DumpJson dumpObject(const Object& object);
DumpJson dumpComponent(const Component& component);

// Writes dumpState(engine) to `file` (relative paths from the current folder), atomically.
// False, with the reason on the log, when it cannot be written.
bool writeStateDump(Engine& engine, const std::filesystem::path& file);

}  // namespace engine
