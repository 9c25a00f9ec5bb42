/*
 * Walks a component's described fields, drops those ShouldCheckField rejects, and sends each
 * remaining one to a single check chosen by its value kind. The checks read a type-erased
 * engine::Value, consult the field's markers and log at most one error per field. They keep no
 * state between them; the location text is built once for each component and passed along.
 */
#include "src/framework/field_validation.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "src/framework/checked_component.h"

namespace {

// Enums count as numbers, so an enum whose value arrives as integer 0 is reported unless the field
// has CanBeZero.
bool IsNumberKind(engine::ValueKind k) {
    return k == engine::ValueKind::Int32 || k == engine::ValueKind::Enum ||
           k == engine::ValueKind::Float || k == engine::ValueKind::Double;
}

// These kinds hold their data in the field itself, so there is no reference that could be absent.
bool IsValueRecordKind(engine::ValueKind k) {
    using K = engine::ValueKind;
    return k == K::Vec2 || k == K::Vec3 || k == K::Vec4 || k == K::Quat || k == K::Color ||
           k == K::Callback;
}

// Absent, or a platform object that is no longer alive.
bool RefersToNothingOrDead(const engine::Value& v) {
    if (v.empty()) return true;
    // For a destroyed object get() gives null while raw() does not, which is the whole difference
    // between this test and RefersToNothing.
    if (auto* o = v.as<engine::Ref<engine::Object>>()) return o->get() == nullptr;
    if (auto* c = v.as<engine::Ref<engine::Component>>()) return c->get() == nullptr;
    if (auto* a = v.as<std::shared_ptr<engine::Asset>>()) return *a == nullptr;
    return false;
}

// Never set at all (a destroyed object does not count as nothing).
bool RefersToNothing(const engine::Value& v) {
    if (v.empty()) return true;
    if (auto* o = v.as<engine::Ref<engine::Object>>()) return o->raw() == nullptr;
    if (auto* c = v.as<engine::Ref<engine::Component>>()) return c->raw() == nullptr;
    if (auto* a = v.as<std::shared_ptr<engine::Asset>>()) return *a == nullptr;
    // Values of other types, such as numbers in an array, count as present.
    return false;
}

}  // namespace

std::string FormatGeneralNumber(double value) {
    // Also catches negative zero, which equals 0 and would otherwise be printed as "-0".
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Gives "-2.5" for -2.5 and "1E+20" for 1e20. A float 0.1 widened to double shows as
    // 0.100000001490116, because 15 digits are enough to reveal the float's rounding.
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

bool ShouldCheckField(const engine::FieldDesc& field) {
    // Being public is enough, while a field that is not public needs StoredNonPublic. Hidden or
    // NotStored excludes either sort. The test of the declaring class leaves out fields inherited
    // from CheckedComponent itself or from the engine's classes.
    const bool stored = field.visibility == engine::Visibility::Public ||
                        field.hasStorage(engine::storage::StoredNonPublic);
    return stored && IsCheckedComponentClass(field.declaringClass) &&
           !field.hasStorage(engine::storage::Hidden) &&
           !field.hasStorage(engine::storage::NotStored);
}

void CheckString(const engine::FieldDesc& field, const engine::Value& value,
                 const std::string& location) {
    // A value that holds no string at all is treated like an empty one.
    const auto* s = value.as<std::string>();
    if (s && !s->empty()) return;
    if (field.hasAttribute(markers<CanBeEmpty>())) return;
    engine::log::error(field.name + " is empty in " + location +
                       ". You should set some text for it in the Inspector");
}

void CheckNumericValue(const engine::FieldDesc& field, const engine::Value& value,
                       const std::string& location) {
    // Integers and floating-point values share one path through double. Only the sign and zero
    // decide the outcome, so precision lost on very large integers does not matter.
    double d = 0;
    if (auto* i = value.as<std::int64_t>())
        d = static_cast<double>(*i);
    else if (auto* f = value.as<double>())
        d = *f;
    else
        return;
    // Zero is settled here and never reaches the negative test. CanBeNegative alone therefore does
    // not excuse a 0, and CanBeZero alone does not excuse a -3. NaN fails both comparisons and is
    // not reported.
    if (d == 0) {
        if (!field.hasAttribute(markers<CanBeZero>()))
            engine::log::error(field.name + " is " + FormatGeneralNumber(d) + " in " + location +
                               ". It can't be 0. You should set it to something != 0 in the "
                               "Inspector");
        return;
    }
    if (d < 0 && !field.hasAttribute(markers<CanBeNegative>()))
        engine::log::error(field.name + " is " + FormatGeneralNumber(d) + " in " + location +
                           ". It can't be < 0. You should set it to something >= 0 in the "
                           "Inspector");
}

void CheckArray(const engine::FieldDesc& field, const engine::Value& value,
                const std::string& location) {
    const auto* items = value.as<engine::ValueArray>();
    if (!items) return;  // absent
    if (items->empty() && !field.hasAttribute(markers<CanBeEmpty>()))
        engine::log::error(field.name + " array empty in " + location +
                           ". Make sure you have filled the array in Inspector");
    // Independent of CanBeEmpty: that marker permits an array without elements, this one permits
    // gaps among them.
    if (field.hasAttribute(markers<CanHaveNullElements>())) return;
    for (const engine::Value& e : *items) {
        // Uses the test for references never set, so an element whose object was destroyed is not
        // reported. The return after the first gap keeps it to one error per array.
        if (RefersToNothing(e)) {
            engine::log::error("A null element found in array " + field.name + " in " + location +
                               ". Make sure you set up the links to all array elemens in "
                               "Inspector");
            return;
        }
    }
}

void CheckReference(const engine::FieldDesc& field, const engine::Value& value,
                    const std::string& location) {
    if (IsValueRecordKind(field.kind)) return;
    // Unlike array elements, a single reference to a destroyed object counts as null here.
    if (!RefersToNothingOrDead(value)) return;
    if (field.hasAttribute(markers<CanBeNull>())) return;
    engine::log::error(field.name + " is null in " + location +
                       ". You should set it in the Inspector");
}

void ValidateConfiguredFields(const CheckedComponent& component) {
    const std::string location = component.PrintScriptLocation();
    ForEachFieldOfLevelView(component.classDesc(), [&](const engine::FieldDesc& f) {
        // A field without a getter cannot be read, so it is passed over without a message.
        if (!ShouldCheckField(f) || !f.get) return;
        using K = engine::ValueKind;
        // For these kinds there is no rule to apply; a false, for instance, is an ordinary
        // setting.
        if (f.kind == K::Bool || f.kind == K::OtherInt || f.kind == K::None) return;
        const engine::Value v = f.get(component);
        // The last branch takes every kind not named before it, including vectors and colours,
        // which CheckReference then lets through.
        if (f.kind == K::String)
            CheckString(f, v, location);
        else if (IsNumberKind(f.kind))
            CheckNumericValue(f, v, location);
        else if (f.kind == K::Array)
            CheckArray(f, v, location);
        else
            CheckReference(f, v, location);
    });
}
