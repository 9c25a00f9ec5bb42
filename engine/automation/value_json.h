#pragma once
// Field values as the state dump writes them (and `expect` reports them):
//   Bool            true / false
//   integers        a number; an enum value by its name when the field names it, else a number
//   Float, Double   a number (floats written with the digits a float holds: 0.3, not
//                   0.30000001192092896)
//   String          a string
//   Vec2/3/4        [x, y] / [x, y, z] / [x, y, z, w]
//   Color           [r, g, b, a]
//   Quat            Euler degrees [x, y, z] in 0..360, as scene files write rotations, to
//                   1e-4 degrees (a float rotation holds no more: 45 reads back as 45.000004)
//   ObjectRef       the object's path ("Canvas/BtnTheme"), or null
//   ComponentRef    "Path#Class", or null
//   AssetRef        the asset's resource path (its name when it has no path), or null
//   Array           an array of the elements written the same way
//   Callback        [ { "target": "Path#Class" or null, "call": "Operation" }, ... ]
// Paths are those of objectPath / componentPath (selectors.h), so each is a valid selector.
#include <nlohmann/json.hpp>

#include "engine/reflect/class_desc.h"
#include "engine/reflect/value.h"

namespace engine {

using DumpJson = nlohmann::ordered_json;

// `kind` is the field's kind (or its element kind for an array's element); `field` gives the
// enum names and may be null.
DumpJson valueToJson(const Value& value, ValueKind kind, const FieldDesc* field);

// A float as the shortest decimal that reads back as the same float.
double floatForJson(float x);
DumpJson vecToJson(const float* xs, int count);
// Degrees in 0..360 to 1e-4 degrees (so 359.99999 is 0 and no angle is -0).
double degreesForJson(float degrees);
// A rotation as Euler degrees [x, y, z], each as degreesForJson.
DumpJson eulerToJson(const glm::quat& rotation);

}  // namespace engine
