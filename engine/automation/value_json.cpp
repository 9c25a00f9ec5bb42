/*
 * Turns a reflected Value into the JSON that the state dump writes, by testing which alternative
 * the variant holds and handing it to a small helper. Numbers go through floatForJson or
 * degreesForJson, which shorten the digits, while references become paths or null. Arrays recurse
 * into valueToJson with the element kind of the same field. Nothing here keeps state, so calls are
 * independent.
 */
#include "engine/automation/value_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/automation/selectors.h"
#include "engine/core/component.h"
#include "engine/core/number_text.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

double floatForJson(float x) {
    if (!std::isfinite(x)) return static_cast<double>(x);
    char buf[32];
    // One byte of the buffer is held back for the terminator, which toChars does not write and
    // strtod needs.
    auto [end, ec] = toChars(buf, buf + sizeof buf - 1, x);
    if (ec != std::errc()) return static_cast<double>(x);
    *end = '\0';
    // Parsing the short text as a double makes the JSON writer print 0.1 for 0.1f, not the widened
    // 0.10000000149011612.
    return std::strtod(buf, nullptr);
}

DumpJson vecToJson(const float* xs, int count) {
    DumpJson out = DumpJson::array();
    for (int i = 0; i < count; ++i) out.push_back(floatForJson(xs[i]));
    return out;
}

double degreesForJson(float degrees) {
    if (!std::isfinite(degrees)) return static_cast<double>(degrees);
    // Rounding comes before wrapping: 359.99999 becomes 360 and then 0, while the other order
    // would let 360 through.
    double d = std::round(static_cast<double>(degrees) * 1e4) / 1e4;
    d = std::fmod(d, 360.0);
    // fmod keeps the sign of its input, so -90 is still -90 here and becomes 270.
    if (d < 0) d += 360.0;
    if (d >= 360.0 || d == 0) d = 0;  // also turns -0 into 0
    return d;
}

DumpJson eulerToJson(const glm::quat& rotation) {
    const glm::vec3 e = Transform::toEuler(rotation);
    return DumpJson::array({degreesForJson(e.x), degreesForJson(e.y), degreesForJson(e.z)});
}

namespace {

DumpJson numberJson(double d, ValueKind kind) {
    // Not-a-number and infinities have no JSON form: null says "no usable number".
    if (!std::isfinite(d)) return nullptr;
    return kind == ValueKind::Float ? floatForJson(static_cast<float>(d)) : d;
}

DumpJson integerJson(std::int64_t i, const FieldDesc* field) {
    // The first entry with a matching value wins; a value with no name falls through to the plain
    // number.
    if (field)
        for (const auto& [name, v] : field->enumValues)
            if (v == i) return name;
    return i;
}

}  // namespace

DumpJson valueToJson(const Value& value, ValueKind kind, const FieldDesc* field) {
    const Value::Storage& v = value.v;
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&v)) return integerJson(*i, field);
    if (auto* d = std::get_if<double>(&v)) return numberJson(*d, kind);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    // The vector cases read the members as a float array, relying on glm storing them one after
    // another.
    if (auto* x = std::get_if<glm::vec2>(&v)) return vecToJson(&x->x, 2);
    if (auto* x = std::get_if<glm::vec3>(&v)) return vecToJson(&x->x, 3);
    if (auto* x = std::get_if<glm::vec4>(&v)) return vecToJson(&x->x, 4);
    if (auto* q = std::get_if<glm::quat>(&v)) return eulerToJson(*q);
    if (auto* c = std::get_if<Color>(&v)) {
        const float xs[4] = {c->r, c->g, c->b, c->a};
        return vecToJson(xs, 4);
    }
    if (auto* r = std::get_if<Ref<Object>>(&v)) {
        if (const Object* o = r->get()) return objectPath(*o);
        return nullptr;
    }
    if (auto* r = std::get_if<Ref<Component>>(&v)) {
        if (const Component* c = r->get()) return componentPath(*c);
        return nullptr;
    }
    if (auto* a = std::get_if<std::shared_ptr<Asset>>(&v)) {
        if (!*a) return nullptr;
        return (*a)->path().empty() ? (*a)->name() : (*a)->path();
    }
    if (auto* arr = std::get_if<ValueArray>(&v)) {
        DumpJson out = DumpJson::array();
        // Without a field the element kind is None, so doubles in the array are written without
        // the float shortening.
        const ValueKind element = field ? field->elementKind : ValueKind::None;
        for (const Value& e : *arr) out.push_back(valueToJson(e, element, field));
        return out;
    }
    if (auto* bindings = std::get_if<std::vector<CallBinding>>(&v)) {
        DumpJson out = DumpJson::array();
        for (const CallBinding& b : *bindings) {
            DumpJson entry = DumpJson::object();
            if (const Component* c = b.target.get())
                entry["target"] = componentPath(*c);
            else
                entry["target"] = nullptr;
            entry["call"] = b.call;
            out.push_back(std::move(entry));
        }
        return out;
    }
    // A value holding none of the alternatives above is written as null.
    return nullptr;
}

}  // namespace engine
