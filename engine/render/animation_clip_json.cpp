/*
 * Builds an AnimationClip from JSON bytes, checking strictly as it goes. parseAnimationClip()
 * reads the document, then its top-level fields, and calls trackFrom() for the entries of
 * "tracks"; that in turn uses the small readers above it for properties, times and values. The
 * readers are handed the place they are reading as text, such as "tracks[1].keys[0]", and throw a
 * ParseError carrying it. parseAnimationClip() catches that and turns it into the error string, so
 * a half-built clip is dropped and the caller gets nullptr.
 */
#include "engine/render/animation_clip_json.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// Carries a failure out of the nested readers. `where` is the path inside the document, empty for
// the document itself; parseAnimationClip() joins the two parts as "where: what".
struct ParseError {
    std::string where;
    std::string what;
};

bool finiteNumber(const json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

float number(const json& j, const std::string& where) {
    if (!finiteNumber(j)) throw ParseError{where, "expected a number"};
    return j.get<float>();
}

AnimatedProperty propertyFrom(const json& j, const std::string& where) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "localPosition") return AnimatedProperty::LocalPosition;
        if (s == "localEulerAngles") return AnimatedProperty::LocalEulerAngles;
        if (s == "localScale") return AnimatedProperty::LocalScale;
        if (s == "color") return AnimatedProperty::Color;
    }
    throw ParseError{where,
                     "expected \"localPosition\", \"localEulerAngles\", \"localScale\" or "
                     "\"color\", not " +
                         j.dump()};
}

glm::vec4 valueFrom(const json& j, AnimatedProperty property, const std::string& where) {
    const bool colour = property == AnimatedProperty::Color;
    // Transforms take exactly three numbers; only a colour may have a fourth.
    const bool sizeOk = j.is_array() && (colour ? j.size() == 3 || j.size() == 4 : j.size() == 3);
    if (!sizeOk || !std::all_of(j.begin(), j.end(), finiteNumber))
        throw ParseError{where, colour ? "expected 3 or 4 numbers (r, g, b[, a])"
                                       : "expected 3 numbers (x, y, z)"};
    // A colour given as three numbers keeps the alpha of 1 set here, so [1, 0, 0] becomes opaque
    // red. For transforms w stays 0.
    glm::vec4 v(0, 0, 0, colour ? 1.0f : 0.0f);
    for (size_t i = 0; i < j.size(); ++i) v[static_cast<int>(i)] = j[i].get<float>();
    return v;
}

// Refusing unknown names makes a misspelt optional field, such as "lenght", an error instead of a
// silent fall back to the default.
void onlyKnownFields(const json& obj, std::initializer_list<const char*> known,
                     const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            throw ParseError{where.empty() ? it.key() : where + "." + it.key(), "unknown field"};
}

AnimationTrack trackFrom(const json& j, const std::string& where) {
    if (!j.is_object()) throw ParseError{where, "expected an object"};
    onlyKnownFields(j, {"path", "property", "keys"}, where);
    AnimationTrack track;
    if (auto p = j.find("path"); p != j.end()) {
        if (!p->is_string()) throw ParseError{where + ".path", "expected a string"};
        track.path = p->get<std::string>();
    }
    auto prop = j.find("property");
    if (prop == j.end()) throw ParseError{where + ".property", "missing"};
    // The property has to be known before the keys are read, because valueFrom() decides by it how
    // many numbers a value may have.
    track.property = propertyFrom(*prop, where + ".property");
    auto keys = j.find("keys");
    // Refusing an empty array here is what lets parseAnimationClip() call keys.back() on a
    // finished track.
    if (keys == j.end() || !keys->is_array() || keys->empty())
        throw ParseError{where + ".keys", "expected an array of at least one key"};
    for (size_t k = 0; k < keys->size(); ++k) {
        const json& key = (*keys)[k];
        const std::string at = where + ".keys[" + std::to_string(k) + "]";
        if (!key.is_object()) throw ParseError{at, "expected an object"};
        onlyKnownFields(key, {"time", "value"}, at);
        AnimationKey out;
        auto t = key.find("time");
        if (t == key.end()) throw ParseError{at + ".time", "missing"};
        out.time = number(*t, at + ".time");
        if (out.time < 0) throw ParseError{at + ".time", "must not be negative"};
        auto v = key.find("value");
        if (v == key.end()) throw ParseError{at + ".value", "missing"};
        out.value = valueFrom(*v, track.property, at + ".value");
        track.keys.push_back(out);
    }
    // sample() searches by ascending time, so file order cannot be kept as it is. The stable sort
    // leaves keys of equal time in file order, which allows a jump: with two keys at 0.5 in the
    // middle of a track, values just before 0.5 approach the first one, and at 0.5 the second one
    // applies.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return track;
}

}  // namespace

std::shared_ptr<AnimationClip> parseAnimationClip(std::span<const std::uint8_t> bytes,
                                                  std::string& error) {
    json doc;
    // Syntax errors are caught apart from the checks below, so that their message can say the
    // bytes are not JSON at all.
    try {
        doc = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    }
    try {
        if (!doc.is_object()) throw ParseError{"", "expected an object at the top"};
        onlyKnownFields(doc, {"name", "length", "wrap", "tracks"}, "");
        auto clip = std::make_shared<AnimationClip>();
        if (auto n = doc.find("name"); n != doc.end()) {
            if (!n->is_string()) throw ParseError{"name", "expected a string"};
            clip->setName(n->get<std::string>());
        }
        if (auto w = doc.find("wrap"); w != doc.end()) {
            // Comparing the JSON value directly also covers wrong types: a number equals neither
            // string and ends in the error branch.
            if (*w == "once")
                clip->wrap = AnimationWrap::Once;
            else if (*w == "loop")
                clip->wrap = AnimationWrap::Loop;
            else
                throw ParseError{"wrap", "expected \"once\" or \"loop\", not " + w->dump()};
        }
        // The array is required but may be empty; the clip then has no tracks and a default length
        // of 0.
        auto tracks = doc.find("tracks");
        if (tracks == doc.end() || !tracks->is_array())
            throw ParseError{"tracks", "expected an array"};
        float lastKey = 0;
        for (size_t i = 0; i < tracks->size(); ++i) {
            clip->tracks.push_back(trackFrom((*tracks)[i], "tracks[" + std::to_string(i) + "]"));
            // Keys are sorted by now, so the last one is the latest. Tracks ending at 0.5 and 0.8
            // give a default length of 0.8.
            lastKey = std::max(lastKey, clip->tracks.back().keys.back().time);
        }
        clip->length = lastKey;
        // An explicit length replaces the derived one and may differ from it: a shorter one cuts
        // the later keys off, a longer one holds the last values until the clip ends or loops.
        if (auto l = doc.find("length"); l != doc.end()) {
            clip->length = number(*l, "length");
            if (clip->length < 0) throw ParseError{"length", "must not be negative"};
        }
        return clip;
    } catch (const ParseError& e) {
        error = (e.where.empty() ? "" : e.where + ": ") + e.what;
        return nullptr;
    } catch (const json::exception& e) {
        // Exceptions from the JSON library carry no place in the clip, so their own text is passed
        // on alone.
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
