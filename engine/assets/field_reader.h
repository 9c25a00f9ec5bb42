#pragma once
// Reads the JSON value of one field of a scene or template file into a reflection Value, by
// the field's kind:
//   Bool            true / false
//   Int32, OtherInt an integer that fits the field (OtherInt: checked by reading it back)
//   Enum            a value name from the field's enum names, or an integer (so is an
//                   OtherInt field that has enum names: an enum of another width)
//   Float, Double   a number
//   String          a string
//   Vec2/Vec3/Vec4  [x, y] / [x, y, z] / [x, y, z, w]
//   Color           [r, g, b, a], channels 0..1
//   Quat            Euler angles in degrees [x, y, z]
//   ObjectRef       { "ref": "A/B" } (an object of the same file, by path from the file's
//                   roots), { "template": "path" } (a template's root object) or null
//   ComponentRef    { "ref": "A/B#Type" } (the object's first component of that type or one
//                   derived from it), { "template": "path#Type" } (one on a template's root)
//                   or null
//   AssetRef        { "asset": "path" } (through the resource store, typed by the field) or null
//   Array           an array of values of the element kind
//   Callback        [ { "target": "A/B#Type", "call": "OperationName" }, ... ]
// null is an absent reference (references and assets only).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/class_desc.h"

namespace engine {

class ResourceStore;
class Scene;

using Json = nlohmann::ordered_json;

// What references resolve against: the objects of the file being built, and the resource
// store for assets and templates (nullptr: such references are reported).
struct FieldContext {
    const Scene& file;
    ResourceStore* store = nullptr;
};

// Reads `json` as a value of `field`. Returns true when `out` holds a value to set. Each
// entry added to `problems` is one thing to report (the text after `field "name": `); a
// usable value may come with problems too (an asset that failed and left its placeholder).
bool readFieldValue(const Json& json, const FieldDesc& field, const FieldContext& context,
                    Value& out, std::vector<std::string>& problems);

// Reads an array of exactly `count` numbers that fit a float. Returns false with `problem` set.
bool readFloats(const Json& json, size_t count, float* out, std::string& problem);

// "a string", "an array", "null": what a JSON value is, for messages.
std::string describeJson(const Json& json);

}  // namespace engine
