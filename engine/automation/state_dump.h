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
//              "screenRect": [x, y, w, h]: where it is on screen, in pixels of the render
//                 output with the origin at the top-left (as scripts and screenshots count;
//                 a high-density window or page has several to each of its own): for an object
//                 under a canvas, its UI rect, only the part left visible by the scroll
//                 views above it ([x, y, 0, 0] when clipped away); else, for an object with
//                 an enabled SpriteRenderer, that renderer's world bounds seen through the
//                 main camera. Absent for other objects.
//              "components": [ { "class": "Button", "enabled": true,
//                                "fields": { "interactable": true, ... } }, ... ],
//              "children": [ OBJECT, ... ] }
// A SpriteRenderer's component entry carries its own "screenRect" too. "statics" also has
//   "Screen":   { "size": [w, h] }                      render output pixels
//   "SafeArea": { "insets": [l, t, r, b], "rect": [x, y, w, h] }
//   "Banner":   { "rect": [x, y, w, h] }   the advert's band, known before it loads
// (rects as screenRect), from the UISystem and the ads SDK.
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
