/*
 * Checks what a selection shows against the text a script expects. compareSelection sends a value
 * to compareValue, which chooses the comparison by the type held and leaves references, enums and
 * rotations to their own functions; anything else is judged by its label's text. An outcome starts
 * as not matched, and its found text is filled in either way, so a failed check can be reported.
 * Expected text that does not parse counts as a mismatch, not as an error.
 */
#include "engine/automation/expectation.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/automation/selectors.h"
#include "engine/automation/value_json.h"
#include "engine/core/component.h"
#include "engine/core/number_text.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// An absolute tolerance, not one relative to size: 1000 and 1000.0002 differ.
constexpr double kTolerance = 1e-4;
constexpr double kRotationToleranceDegrees = 1e-3;

// Gives a number only when it uses up the whole text and is finite, so "1.5x", "" and "inf" give
// nothing. A leading plus is dropped first, which lets "+2" read as 2.
std::optional<double> parseNumber(std::string_view s) {
    while (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double d = 0;
    auto [p, ec] = fromChars(s.data(), s.data() + s.size(), d);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool near(double a, double b) {
    return std::fabs(a - b) <= kTolerance;
}

// "1 2 3", "1, 2, 3" or "[1, 2, 3]" as numbers.
std::optional<std::vector<double>> parseNumberList(std::string_view s) {
    // One character cannot be both brackets, so a text that passes has at least two and size() - 2
    // does not wrap.
    if (!s.empty() && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    std::vector<double> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ',')) ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != ',') ++i;
        // Reached when only separators were left: "1, 2, " gives two numbers. An empty text gives
        // an empty list, not nullopt, so callers must check the length.
        if (i == start) break;
        auto d = parseNumber(s.substr(start, i - start));
        if (!d) return std::nullopt;
        out.push_back(*d);
    }
    return out;
}

// JSON equality with numbers within the tolerance.
bool jsonNear(const DumpJson& a, const DumpJson& b) {
    // Comes before the general comparison so that an integer 1 and a 1.0 are compared as doubles.
    if (a.is_number() && b.is_number()) return near(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!jsonNear(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // Keys are unique, so with equal sizes it is enough to find each key of one object in the
        // other.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !jsonNear(*it, *other)) return false;
        }
        return true;
    }
    return a == b;
}

std::string quoted(const std::string& s) {
    // The replace handler puts a substitute character in place of invalid UTF-8; the default one
    // would throw while a report is being written.
    return DumpJson(s).dump(-1, ' ', false, DumpJson::error_handler_t::replace);
}

std::string jsonText(const DumpJson& j) {
    return j.dump(-1, ' ', false, DumpJson::error_handler_t::replace);
}

// The angle between two rotations in degrees; well conditioned near zero.
double rotationAngleDegrees(glm::dquat a, glm::dquat b) {
    // q and -q are the same rotation. Taking the sign nearer to a keeps two equal rotations from
    // looking far apart.
    if (glm::dot(a, b) < 0) b = -b;
    const glm::dvec4 d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    const glm::dvec4 s(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    return glm::degrees(2.0 * std::atan2(glm::length(d), glm::length(s)));
}

ExpectOutcome compareReference(Engine& engine, const Selection& s, std::string_view expected) {
    Object* target = selectedObject(s);
    const Component* component = nullptr;
    // Stays null when the value refers to an object, and that also decides whether the found text
    // is a component's path or an object's.
    if (auto* r = s.value.as<Ref<Component>>()) component = r->get();
    ExpectOutcome out;
    out.found = target ? (component ? componentPath(*component) : objectPath(*target)) : "null";
    if (expected == "null") {
        out.matched = target == nullptr;
        return out;
    }
    if (!target) return out;
    Selector sel;
    Selection named;
    std::string error;
    // The expected text is tried as a selector first and compared by identity, so any way of
    // writing the target matches. If it does not parse or finds nothing, it is compared with the
    // target's path instead, and the selector's error is dropped.
    if (parseSelector(expected, sel, error) && select(engine, sel, named, error)) {
        // A selector naming a component needs that very component, so a reference to its object
        // does not match. A selector naming an object also accepts a reference to a component on
        // it.
        if (named.kind == Selection::Kind::Component)
            out.matched = component == named.component;
        else
            out.matched = selectedObject(named) == target;
        return out;
    }
    out.matched = out.found == expected;
    return out;
}

ExpectOutcome compareEnum(const Selection& s, std::int64_t value, std::string_view expected) {
    ExpectOutcome out;
    std::string name;
    for (const auto& [n, v] : s.field->enumValues)
        if (v == value) name = n;
    // Shows name and number, such as "Red (2)", or the number alone when no name has the value.
    // The expected text may be either one, but not both together.
    out.found = name.empty() ? std::to_string(value) : name + " (" + std::to_string(value) + ")";
    if (!name.empty() && expected == name) {
        out.matched = true;
    } else if (auto d = parseNumber(expected)) {
        out.matched = near(static_cast<double>(value), *d);
    }
    return out;
}

ExpectOutcome compareRotation(const glm::quat& q, std::string_view expected) {
    ExpectOutcome out;
    out.found = jsonText(eulerToJson(q));
    auto xs = parseNumberList(expected);
    if (!xs || xs->size() != 3) return out;
    // Compared as rotations because different Euler triples can mean the same one: "0 370 0"
    // equals "0 10 0".
    const glm::quat want = Transform::fromEuler(
        {static_cast<float>((*xs)[0]), static_cast<float>((*xs)[1]), static_cast<float>((*xs)[2])});
    out.matched =
        rotationAngleDegrees(glm::dquat(q), glm::dquat(want)) <= kRotationToleranceDegrees;
    return out;
}

ExpectOutcome compareValue(Engine& engine, const Selection& s, std::string_view expected) {
    const Value& v = s.value;
    if (v.is<Ref<Object>>() || v.is<Ref<Component>>()) return compareReference(engine, s, expected);
    if (auto* q = v.as<glm::quat>()) return compareRotation(*q, expected);
    // An integer whose field lists no enum names falls through to the plain number comparison
    // below.
    if (auto* i = v.as<std::int64_t>(); i && s.field && !s.field->enumValues.empty())
        return compareEnum(s, *i, expected);

    ExpectOutcome out;
    const DumpJson actual = valueToJson(v, s.valueKind, s.field);
    out.found = jsonText(actual);
    if (auto* b = v.as<bool>()) {
        out.matched = (expected == "true" && *b) || (expected == "false" && !*b);
    } else if (v.is<std::int64_t>() || v.is<double>()) {
        auto d = parseNumber(expected);
        const double x =
            v.is<double>() ? *v.as<double>() : static_cast<double>(*v.as<std::int64_t>());
        out.matched = d && near(x, *d);
    } else if (auto* str = v.as<std::string>()) {
        out.matched = *str == expected;
    } else if (auto* a = v.as<std::shared_ptr<Asset>>()) {
        out.matched =
            *a ? ((*a)->path() == expected || (*a)->name() == expected) : expected == "null";
    } else if (v.is<glm::vec2>() || v.is<glm::vec3>() || v.is<glm::vec4>() || v.is<Color>()) {
        auto xs = parseNumberList(expected);
        // jsonNear compares the lengths too, so "1 2" does not match a vec3.
        out.matched = xs && jsonNear(actual, DumpJson(*xs));
    } else if (v.empty()) {
        out.matched = expected == "null";
    } else {
        // Arrays and click bindings: the dump's JSON.
        const DumpJson want = DumpJson::parse(expected, nullptr, false);
        // Parsing runs with exceptions off; malformed JSON comes back discarded and is a mismatch.
        out.matched = !want.is_discarded() && jsonNear(actual, want);
    }
    return out;
}

// A selected Text is its own label, even if it is not the first on its object. Otherwise the
// search, which includes inactive objects, starts at the selected object.
const Text* labelOf(const Selection& s) {
    if (auto* t = dynamic_cast<const Text*>(s.component)) return t;
    return s.object ? s.object->getComponentInChildren<Text>(true) : nullptr;
}

}  // namespace

ExpectOutcome compareSelection(Engine& engine, const Selection& selection,
                               std::string_view expected) {
    // A selection of another kind must carry its object, since the message for a missing label
    // reads its path without a check.
    if (selection.kind == Selection::Kind::Value) return compareValue(engine, selection, expected);
    ExpectOutcome out;
    const Text* label = labelOf(selection);
    if (!label) {
        out.found = "no text label on " + objectPath(*selection.object) + " or below it";
        return out;
    }
    out.found = quoted(label->text);
    out.matched = label->text == expected;
    return out;
}

ExpectOutcome compareActive(const Selection& selection, bool expected) {
    ExpectOutcome out;
    const Object* o = selectedObject(selection);
    // A value holding a reference that is set passes this test and is judged by its object, so
    // only null references and plain values end here.
    if (!o) {
        const Value& v = selection.value;
        out.found = v.is<Ref<Object>>() || v.is<Ref<Component>>() ? "a null reference"
                                                                  : "a value, not an object";
        return out;
    }
    out.found = o->activeSelf() ? "active true" : "active false";
    out.matched = o->activeSelf() == expected;
    return out;
}

}  // namespace engine
