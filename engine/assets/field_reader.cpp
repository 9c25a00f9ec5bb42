/*
 * Turns one JSON value from a data file into a Value of the kind a field declares, or into
 * messages that say why it cannot. readFieldValue is the way in: it hands a plain field to
 * readOne, or each element of an array field in turn, and readOne picks the reader for the kind.
 * References are resolved during the read, against the objects of the file, the resource store and
 * the type registry, so those objects must already exist. Readers return false on failure and
 * leave the output Value as it was. A true result can still come with messages, because an asset
 * may load with a complaint.
 */
#include "engine/assets/field_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/assets/resource_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// Names the sort of JSON found, not its content, so a message stays short even when the value is a
// large object.
std::string expected(const std::string& what, const Json& got) {
    return "expected " + what + ", got " + describeJson(got);
}

// --------------------------------------------------------------------------- numbers

bool readInteger(const Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                 std::string& problem) {
    // The unsigned case must come first, because is_number_integer is true for it too, and reading
    // 9223372036854775808 as a signed number would make it negative. The lower bound is not tested
    // here: both callers pass a negative one, which an unsigned number cannot be below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // The cast needs hi to be zero or more. For an int32 field hi is 2147483647, so 3000000000
        // is refused here.
        if (u > static_cast<std::uint64_t>(hi)) return problem = "integer out of range", false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < lo || i > hi) return problem = "integer out of range", false;
        out = i;
        return true;
    }
    // A number written with a fraction ends up here too: the parser stores 3.0 as a float, so it
    // is refused even though its value is whole.
    problem = expected("an integer", j);
    return false;
}

bool readInt32(const Json& j, Value& out, std::string& problem) {
    std::int64_t i = 0;
    if (!readInteger(j, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), i, problem))
        return false;
    // Checked against the int32 range but handed on as a 64-bit integer, the form in which this
    // code stores every integer and enum value.
    out = i;
    return true;
}

bool readFloat(const Json& j, float& out, std::string& problem) {
    // Integers count as numbers here, so 3 is as good as 3.0.
    if (!j.is_number()) return problem = expected("a number", j), false;
    const double d = j.get<double>();
    // Tested as a double before the conversion, since converting a value beyond the float range is
    // undefined. 1e39 is a valid double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return problem = "number out of range", false;
    out = static_cast<float>(d);
    return true;
}

bool readDouble(const Json& j, Value& out, std::string& problem) {
    if (!j.is_number()) return problem = expected("a number", j), false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return problem = "number out of range", false;
    out = d;
    return true;
}

bool readEnum(const Json& j, const FieldDesc& f, Value& out, std::string& problem) {
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        // Names must match exactly, including case, and the first match wins.
        for (const auto& [n, v] : f.enumValues)
            if (n == name) return out = static_cast<std::int64_t>(v), true;
        std::string names;
        for (const auto& [n, v] : f.enumValues) names += (names.empty() ? "" : ", ") + n;
        // The message lists the choices: "Up" for an enum of Left and Right gives: no value "Up"
        // in the enum (Left, Right).
        problem = "no value " + inQuotes(name) + " in the enum" +
                  (names.empty() ? " (it has no names; write an integer)" : " (" + names + ")");
        return false;
    }
    // An integer is taken as it stands if it fits in 32 bits; it is not compared with the named
    // values.
    if (j.is_number_integer()) return readInt32(j, out, problem);
    problem = expected("an enum value name or an integer", j);
    return false;
}

// --------------------------------------------------------------------------- references

// { "key": "text" }: a JSON object with exactly one string member.
bool singleMember(const Json& j, std::string& key, std::string& text) {
    // The order of the tests matters: begin() may only be read once the value is known to be an
    // object with a member.
    if (!j.is_object() || j.size() != 1 || !j.begin().value().is_string()) return false;
    key = j.begin().key();
    text = j.begin().value().get<std::string>();
    return true;
}

// Splits "A/B#Type" at the last '#'.
bool splitComponent(const std::string& text, std::string& path, std::string& type) {
    // The last '#' counts, so object names may contain one: "A#1/B#Image" splits into "A#1/B" and
    // "Image".
    const size_t hash = text.rfind('#');
    if (hash == std::string::npos) return false;
    path = text.substr(0, hash);
    type = text.substr(hash + 1);
    return true;
}

Object* templateRoot(const std::string& path, const FieldContext& ctx, std::string& problem) {
    if (!ctx.store) return problem = "template " + inQuotes(path) + ": no resource store", nullptr;
    // On failure findTemplate gets the caller's problem string to fill, so no message is added
    // here.
    return ctx.store->findTemplate(path, problem);
}

// The component named by "path#Type", found on an object of the file (`isTemplate` false) or
// on a template's root. `wanted` is the class the field needs (nullptr: any).
Component* resolveComponent(const std::string& text, bool isTemplate, const ClassDesc* wanted,
                            const FieldContext& ctx, std::string& problem) {
    std::string path, type;
    if (!splitComponent(text, path, type)) {
        problem = "reference " + inQuotes(text) + " names no component: write " +
                  inQuotes(text + "#Type");
        return nullptr;
    }
    // The type is looked up before the object, so a misspelt type is reported as such even when
    // the path is wrong as well.
    const ClassDesc* desc = TypeRegistry::shared().find(type);
    if (!desc) {
        problem = "unknown component type " + inQuotes(type) + " in reference " + inQuotes(text);
        return nullptr;
    }
    Object* obj = nullptr;
    if (isTemplate) {
        obj = templateRoot(path, ctx, problem);
        if (!obj) return nullptr;
    } else {
        // Paths are looked up in the file being read only; another file's objects can be reached
        // just through the template form.
        obj = ctx.file.find(path);
        if (!obj) return problem = "no object " + inQuotes(path) + " in this file", nullptr;
    }
    Component* c = obj->getComponent(*desc);
    if (!c) {
        problem = (isTemplate ? "template " : "object ") + inQuotes(path) + " has no " + type +
                  " component";
        return nullptr;
    }
    // Tests the class of the component actually found, so a class derived from the wanted one is
    // accepted. Callbacks pass nullptr and skip this.
    if (wanted && !c->classDesc().isA(*wanted)) {
        problem =
            inQuotes(text) + " is a " + c->className() + ", the field needs a " + wanted->name;
        return nullptr;
    }
    return c;
}

bool readObjectRef(const Json& j, const FieldContext& ctx, Value& out, std::string& problem) {
    // null is a valid way to write "no reference": the result is an empty Value and counts as
    // success.
    if (j.is_null()) return out = Value(), true;
    std::string key, text;
    if (singleMember(j, key, text)) {
        if (key == "ref") {
            Object* o = ctx.file.find(text);
            if (!o) return problem = "no object " + inQuotes(text) + " in this file", false;
            return out = Ref<Object>(o), true;
        }
        if (key == "template") {
            Object* o = templateRoot(text, ctx, problem);
            if (!o) return false;
            return out = Ref<Object>(o), true;
        }
    }
    // Reached by a value of the wrong shape and also by a well-formed single member with another
    // key. A reference of the right shape that leads nowhere has returned above with its own
    // message.
    problem = expected("{ \"ref\": \"A/B\" }, { \"template\": \"path\" } or null", j);
    return false;
}

bool readComponentRef(const Json& j, const FieldDesc& f, const FieldContext& ctx, Value& out,
                      std::string& problem) {
    if (j.is_null()) return out = Value(), true;
    std::string key, text;
    if (singleMember(j, key, text) && (key == "ref" || key == "template")) {
        // The field's own class goes along as the wanted one, so a reference to a component of an
        // unrelated class fails at load time, not when it is used.
        Component* c = resolveComponent(text, key == "template", f.refClass(), ctx, problem);
        if (!c) return false;
        return out = Ref<Component>(c), true;
    }
    problem = expected("{ \"ref\": \"A/B#Type\" }, { \"template\": \"path#Type\" } or null", j);
    return false;
}

bool readAssetRef(const Json& j, const FieldDesc& f, const FieldContext& ctx, Value& out,
                  std::vector<std::string>& problems) {
    if (j.is_null()) return out = Value(), true;
    std::string key, text;
    if (!singleMember(j, key, text) || key != "asset") {
        problems.push_back(expected("{ \"asset\": \"path\" } or null", j));
        return false;
    }
    if (!f.assetType) return problems.push_back("the field has no asset type"), false;
    if (!ctx.store) {
        problems.push_back("asset " + inQuotes(text) + ": no resource store");
        return false;
    }
    std::string problem;
    std::shared_ptr<Asset> asset = ctx.store->loadAsset(*f.assetType, text, problem);
    // The message and the result are separate: the store may report a problem and still return an
    // asset, and then the field is set and the message passed on. This is why the function takes
    // the whole list and not a single string.
    if (!problem.empty()) problems.push_back(problem);
    if (!asset) return false;
    out = std::move(asset);
    return true;
}

bool readCallbacks(const Json& j, const FieldContext& ctx, Value& out, std::string& problem) {
    const char* shape = "an array of { \"target\": \"A/B#Type\", \"call\": \"Operation\" }";
    if (!j.is_array()) return problem = expected(shape, j), false;
    std::vector<CallBinding> bindings;
    for (const Json& b : j) {
        // The tests run from left to right, and contains() must precede b["target"], because
        // reading a missing key of a const object is undefined. The size test refuses extra keys,
        // so a misspelt addition is not silently ignored.
        const bool wellFormed = b.is_object() && b.size() == 2 && b.contains("target") &&
                                b.contains("call") && b["target"].is_string() &&
                                b["call"].is_string();
        if (!wellFormed) {
            problem = "a binding is { \"target\": \"A/B#Type\", \"call\": \"Operation\" }, got " +
                      describeJson(b);
            return false;
        }
        const auto& call = b["call"].get_ref<const std::string&>();
        // The fixed false means a target is always an object of this file, never a template. The
        // nullptr accepts any class, as the operation test below decides whether the component
        // fits.
        Component* target =
            resolveComponent(b["target"].get<std::string>(), false, nullptr, ctx, problem);
        if (!target) return false;
        // Looked up now so that a misspelt operation is reported while loading and not when the
        // callback fires.
        if (!target->classDesc().findOperation(call)) {
            problem = "no operation " + inQuotes(call) + " on " + target->className();
            return false;
        }
        bindings.push_back({Ref<Component>(target), call});
    }
    // Assigned only after every binding has passed, so one bad entry leaves the field without any
    // of them. An empty array is valid and gives an empty list.
    out = std::move(bindings);
    return true;
}

// One value of `kind` (the field's kind, or its element kind inside an array).
bool readOne(const Json& j, ValueKind kind, const FieldDesc& f, const FieldContext& ctx, Value& out,
             std::vector<std::string>& problems) {
    // Most cases leave one message here and their result in ok; the line after the switch moves
    // the message to the list.
    std::string problem;
    bool ok = false;
    switch (kind) {
        case ValueKind::Bool:
            if (j.is_boolean()) {
                out = j.get<bool>();
                ok = true;
            } else {
                problem = expected("true or false", j);
            }
            break;
        case ValueKind::Int32:
            ok = readInt32(j, out, problem);
            break;
        case ValueKind::OtherInt: {
            // Only names go to readEnum. Integers for such an enum take the path below, which
            // allows the full 64-bit range where readEnum would stop at 32 bits.
            if (j.is_string() && !f.enumValues.empty()) {  // an enum of another width
                ok = readEnum(j, f, out, problem);
                break;
            }
            std::int64_t i = 0;
            ok = readInteger(j, std::numeric_limits<std::int64_t>::min(),
                             std::numeric_limits<std::int64_t>::max(), i, problem);
            if (ok) out = i;
            break;
        }
        case ValueKind::Enum:
            ok = readEnum(j, f, out, problem);
            break;
        case ValueKind::Float: {
            float x = 0;
            ok = readFloat(j, x, problem);
            // Goes through float first, so the Value holds what the field can really store: 0.1
            // becomes about 0.1000000015, not the nearest double.
            if (ok) out = static_cast<double>(x);
            break;
        }
        case ValueKind::Double:
            ok = readDouble(j, out, problem);
            break;
        case ValueKind::String:
            if (j.is_string()) {
                out = j.get<std::string>();
                ok = true;
            } else {
                problem = expected("a string", j);
            }
            break;
        case ValueKind::Vec2: {
            float v[2];
            ok = readFloats(j, 2, v, problem);
            if (ok) out = glm::vec2(v[0], v[1]);
            break;
        }
        case ValueKind::Vec3: {
            float v[3];
            ok = readFloats(j, 3, v, problem);
            if (ok) out = glm::vec3(v[0], v[1], v[2]);
            break;
        }
        case ValueKind::Vec4: {
            float v[4];
            ok = readFloats(j, 4, v, problem);
            if (ok) out = glm::vec4(v[0], v[1], v[2], v[3]);
            break;
        }
        case ValueKind::Color: {
            float v[4];
            ok = readFloats(j, 4, v, problem);
            // The hint goes in front of the reason: three numbers give "a colour is [r, g, b, a]:
            // expected an array of 4 numbers, got an array of 3". Alpha must therefore be written
            // out.
            if (ok)
                out = Color(v[0], v[1], v[2], v[3]);
            else
                problem = "a colour is [r, g, b, a]: " + problem;
            break;
        }
        case ValueKind::Quat: {
            float v[3];
            ok = readFloats(j, 3, v, problem);
            // The file holds three angles, while the Value gets the quaternion made from them;
            // four raw quaternion components are refused by the count.
            if (ok)
                out = Transform::fromEuler({v[0], v[1], v[2]});
            else
                problem = "a rotation is Euler degrees [x, y, z]: " + problem;
            break;
        }
        case ValueKind::ObjectRef:
            ok = readObjectRef(j, ctx, out, problem);
            break;
        case ValueKind::ComponentRef:
            ok = readComponentRef(j, f, ctx, out, problem);
            break;
        case ValueKind::AssetRef:
            // Returns directly because readAssetRef has already added its messages. Going on to
            // the shared ending would add an empty one whenever it fails.
            return readAssetRef(j, f, ctx, out, problems);
        case ValueKind::Callback:
            ok = readCallbacks(j, ctx, out, problem);
            break;
        case ValueKind::Array:  // arrays hold no arrays
        case ValueKind::None:
        case ValueKind::Other:
            problem = "a field of this kind cannot be set from a file";
            break;
    }
    if (!ok) problems.push_back(problem);
    return ok;
}

}  // namespace

std::string describeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            // The length is given because a wrong count is one of the mistakes readFloats reports.
            return "an array of " + std::to_string(j.size());
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        // Covers the remaining types of the library, such as binary values, with the library's own
        // name for them.
        default:
            return j.type_name();
    }
}

bool readFloats(const Json& j, size_t count, float* out, std::string& problem) {
    const std::string want = "an array of " + std::to_string(count) + " numbers";
    // The count must match exactly. The caller's buffer needs room for count floats, and nothing
    // is written to it when this test fails.
    if (!j.is_array() || j.size() != count) return problem = expected(want, j), false;
    for (size_t i = 0; i < count; ++i) {
        std::string why;
        if (!readFloat(j[i], out[i], why)) {
            // Stops at the first bad element, naming it from 0: [1, "x", 3] gives "an array of 3
            // numbers, element 1: expected a number, got a string". Elements before it are already
            // in out, so callers use the buffer only on success.
            problem = want + ", element " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

bool readFieldValue(const Json& j, const FieldDesc& f, const FieldContext& ctx, Value& out,
                    std::vector<std::string>& problems) {
    if (f.kind != ValueKind::Array) return readOne(j, f.kind, f, ctx, out, problems);
    if (!j.is_array()) {
        problems.push_back(expected("an array", j));
        return false;
    }
    ValueArray items;
    items.reserve(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        // Each element collects its messages separately so that its index can be put in front of
        // them, including complaints about an asset that did load.
        std::vector<std::string> mine;
        Value v;
        // Carries on after a failure so that one load reports every bad element: [1, "x", 3, null]
        // in an integer array gives messages for elements 1 and 3.
        if (!readOne(j[i], f.elementKind, f, ctx, v, mine)) ok = false;
        for (std::string& p : mine) problems.push_back("element " + std::to_string(i) + ": " + p);
        // A failed element adds an empty Value, but such a list never leaves this function, as the
        // test below drops it.
        items.push_back(std::move(v));
    }
    if (!ok) return false;
    // Reached only when every element was read, so the field gets the complete array or is left
    // alone. An empty JSON array gives an empty list and counts as success.
    out = std::move(items);
    return true;
}

}  // namespace engine
