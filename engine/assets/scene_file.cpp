/*
 * Turns the JSON text of a scene or template into live objects and components inside a given
 * scene. buildSceneFile first rejects whole files: too deeply nested, unparsable, or with the
 * wrong top level; up to that point nothing has been built. One FileBuilder then creates the
 * object trees, queuing each component together with its JSON entry. Once the scene has adopted
 * all the roots, setFields works through that queue. The queue borrows pointers into both the
 * parsed document and the built objects, so both must stay in place until setFields returns.
 */
#include "engine/assets/scene_file.h"

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/field_reader.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

// Deeper hierarchies than this are cut off (reported): it bounds the builder's recursion.
constexpr int kMaxDepth = 100;
// Deeper JSON than this fails the file before parsing. The JSON library copies values
// recursively (an object that grows moves its members by copy), so an unbounded depth could
// exhaust the stack. A file at the object limit nests about twice as deep as it.
constexpr size_t kMaxJsonDepth = 512;

// True when no array or object in `bytes` nests deeper than `limit`; brackets inside strings
// do not count. Malformed JSON is left for the parser to report.
bool nestingWithin(std::span<const std::uint8_t> bytes, size_t limit) {
    // Counts the brackets open at the current byte, without telling '[' from '{'; a mismatched
    // pair is for the parser to find.
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t c = bytes[i];
        if (inString) {
            // An escaped character is skipped, so in "a\"]" the inner quote does not end the
            // string and the bracket is not counted. A backslash as the last byte just moves i
            // past the end, which stops the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counting comes before the comparison, so a depth equal to the limit passes: with a
            // limit of 2, "[[1]]" is accepted and "[[[" fails at its third bracket.
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test keeps a stray closing bracket from wrapping the unsigned count to
            // a huge value, which a later opening bracket could report as too deep instead of
            // malformed.
            --depth;
        }
    }
    return true;
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// A component built in the first pass whose fields the second pass sets.
struct PendingFields {
    // Not owned. It stays valid while its object is moved between owners, because only the
    // unique_ptr moves, not the object.
    Component* component;
    // Points into the parsed document, which must be neither changed nor destroyed before
    // setFields has run.
    const Json* entry;
    std::string objectPath;
};

// State for building one file. Call buildObject for each root, then setFields once: the queue is
// not cleared, so a second call would set the fields again.
class FileBuilder {
public:
    FileBuilder(const std::string& file, Scene& scene, ResourceStore* store)
        : file_(file), scene_(scene), store_(store) {}

    // Pass 1: the object `j` (already known to be a JSON object) and its subtree.
    std::unique_ptr<Object> buildObject(const Json& j, const std::string& parentPath, int depth);
    // Pass 2: every field of every component built.
    void setFields();

private:
    void report(const std::string& where, const std::string& problem) const {
        log::error(file_ + ": " + where + ": " + problem);
    }
    static std::string objectWhere(const std::string& path) { return "object " + inQuotes(path); }
    // "active", "position", "rotation", "scale"; anything else is an unknown key.
    void readObjectKey(const std::string& key, const Json& value, Object& obj,
                       const std::string& path);
    void buildComponents(const Json& list, Object& obj, const std::string& path);
    void buildChildren(const Json& list, Object& obj, const std::string& path, int depth);
    void setField(const PendingFields& p, const std::string& key, const Json& value);

    // A reference, so the caller's string must outlive the builder.
    const std::string& file_;
    Scene& scene_;
    // May be null; it is only passed on to readFieldValue.
    ResourceStore* store_;
    std::vector<PendingFields> pending_;
};

// Returns the finished subtree unattached, for the caller to adopt. It recurses through
// buildChildren, and a wrong key never stops the rest of the object from being built.
std::unique_ptr<Object> FileBuilder::buildObject(const Json& j, const std::string& parentPath,
                                                 int depth) {
    std::string name = "GameObject";
    const auto nameIt = j.find("name");
    const bool nameOk = nameIt == j.end() || nameIt->is_string();
    if (nameIt != j.end() && nameOk) name = nameIt->get<std::string>();
    // The path is settled before any other key is read, since messages and the children's own
    // paths are built from it: "Play" under "Menu" becomes "Menu/Play", while a root is just
    // "Play".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (!nameOk)
        report(objectWhere(path) + ", key \"name\"",
               "expected a string, got " + describeJson(*nameIt) + "; named \"GameObject\"");

    auto obj = std::make_unique<Object>(name);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "name") continue;
        if (key == "components")
            buildComponents(it.value(), *obj, path);
        else if (key == "children")
            buildChildren(it.value(), *obj, path, depth);
        else
            readObjectKey(key, it.value(), *obj, path);
    }
    return obj;
}

void FileBuilder::readObjectKey(const std::string& key, const Json& value, Object& obj,
                                const std::string& path) {
    const std::string where = objectWhere(path) + ", key " + inQuotes(key);
    if (key == "active") {
        if (value.is_boolean())
            obj.setActive(value.get<bool>());
        else
            report(where, "expected true or false, got " + describeJson(value));
        return;
    }
    if (key != "position" && key != "rotation" && key != "scale") {
        report(objectWhere(path), "unknown key " + inQuotes(key) +
                                      " (an object has name, position, rotation, scale, "
                                      "active, components and children)");
        return;
    }
    float v[3];
    std::string problem;
    // All three numbers are read before the transform is touched, so a bad entry never leaves it
    // half set.
    if (!readFloats(value, 3, v, problem)) {
        report(where, problem);
        return;
    }
    Transform& t = obj.transform();
    if (key == "position")
        t.setLocalPosition({v[0], v[1], v[2]});
    else if (key == "rotation")
        t.setLocalRotation(Transform::fromEuler({v[0], v[1], v[2]}));
    else
        t.setLocalScale({v[0], v[1], v[2]});
}

void FileBuilder::buildComponents(const Json& list, Object& obj, const std::string& path) {
    if (!list.is_array()) {
        report(objectWhere(path) + ", key \"components\"",
               "expected an array, got " + describeJson(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = objectWhere(path) + ", component " + std::to_string(i);
        const auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
        // The order of these tests matters: typeIt is dereferenced only once it is known to point
        // at a member of an object.
        if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string()) {
            report(where, "expected an object with a \"type\" string, got " + describeJson(entry));
            continue;
        }
        const auto& type = typeIt->get_ref<const std::string&>();
        const ClassDesc* desc = TypeRegistry::shared().find(type);
        if (!desc) {
            report(objectWhere(path), "unknown component type " + inQuotes(type));
            continue;
        }
        if (!desc->create) {
            report(objectWhere(path),
                   "component type " + inQuotes(type) + " is abstract and cannot be added");
            continue;
        }
        // The component keeps its constructor's values for now; its entry is queued even when it
        // holds nothing but "type".
        Component& c = obj.addComponent(desc->create());
        pending_.push_back({&c, &entry, path});
    }
}

void FileBuilder::buildChildren(const Json& list, Object& obj, const std::string& path, int depth) {
    const std::string where = objectWhere(path) + ", key \"children\"";
    if (!list.is_array()) {
        report(where, "expected an array, got " + describeJson(list));
        return;
    }
    // Tested before the depth, so an empty array on an object at the deepest level is not
    // reported.
    if (list.empty()) return;
    // Roots have depth 0, so objects exist at depths 0 to 99: at depth 99 the sum is 100 and the
    // children are refused.
    if (depth + 1 >= kMaxDepth) {
        report(where, "objects nested deeper than " + std::to_string(kMaxDepth) +
                          " levels; the children are left out");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_object()) {
            report(where, "child " + std::to_string(i) + ": expected an object, got " +
                              describeJson(list[i]));
            continue;
        }
        obj.adoptChild(buildObject(list[i], path, depth + 1));
    }
}

// Runs in the order the components were built. "type" is skipped because it has already chosen the
// class.
void FileBuilder::setFields() {
    for (const PendingFields& p : pending_)
        for (auto it = p.entry->begin(); it != p.entry->end(); ++it)
            if (it.key() != "type") setField(p, it.key(), it.value());
}

void FileBuilder::setField(const PendingFields& p, const std::string& key, const Json& value) {
    Component& c = *p.component;
    const std::string where =
        objectWhere(p.objectPath) + ", component " + c.className() + ", field " + inQuotes(key);
    if (key == "enabled") {  // the component's own switch, not a described field
        if (value.is_boolean())
            c.setEnabled(value.get<bool>());
        else
            report(where, "expected true or false, got " + describeJson(value));
        return;
    }
    const FieldDesc* f = c.classDesc().findField(key);
    if (!f) return report(where, "no such field on " + c.className());
    if (!f->isStored() || !f->set)
        return report(where, "not stored with scenes, so a file cannot set it");
    Value v;
    std::vector<std::string> problems;
    const bool usable = readFieldValue(value, *f, FieldContext{scene_, store_}, v, problems);
    // Problems are logged whether or not the value is usable, so a field can be both reported and
    // set.
    for (const std::string& problem : problems) report(where, problem);
    if (!usable) return;
    // An integer of another width: read it back to find out whether it fit.
    const bool checkFit = f->kind == ValueKind::OtherInt && f->get;
    const Value before = checkFit ? f->get(c) : Value();
    if (!f->set(c, v)) return report(where, "the value does not fit the field");
    // If a setter narrowed 300 to eight unsigned bits, the field would read back as 44, differ
    // from 300 and get its earlier value again. Where either side holds no 64-bit integer, the
    // comparison is skipped.
    if (checkFit && f->get(c).as<std::int64_t>() && v.as<std::int64_t>() &&
        *f->get(c).as<std::int64_t>() != *v.as<std::int64_t>()) {
        f->set(c, before);
        report(where, "integer out of range for this field");
    }
}

}  // namespace

bool buildSceneFile(std::span<const std::uint8_t> bytes, const std::string& fileName, Scene& into,
                    ResourceStore* store, std::string& error) {
    if (!nestingWithin(bytes, kMaxJsonDepth)) {
        error = fileName + ": JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    Json doc;
    try {
        doc = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& e) {
        // what() is "[json.exception.parse_error.101] parse error at line L, column C: ..." or,
        // for a number too large for a double, "[json.exception.out_of_range.406] ...".
        std::string_view what = e.what();
        // Drops the library's bracketed tag, leaving "parse error at line ...". The view points
        // into the exception's own text, so it is copied into the error before the handler ends.
        if (const size_t close = what.find("] "); close != std::string_view::npos)
            what.remove_prefix(close + 2);
        error = fileName + ": malformed JSON: " + std::string(what);
        return false;
    }
    const auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    // An extra key beside "objects" fails the whole file, while an empty "objects" array is
    // accepted and builds nothing.
    if (!doc.is_object() || doc.size() != 1 || objects == doc.end() || !objects->is_array()) {
        error = fileName +
                ": the top level must be an object with one key, \"objects\", an array of "
                "objects; got " +
                describeJson(doc);
        return false;
    }

    // One builder serves all the roots, so its queue covers every component in the file before any
    // field is set.
    FileBuilder builder(fileName, into, store);
    std::vector<std::unique_ptr<Object>> roots;
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& j = (*objects)[i];
        if (!j.is_object()) {
            log::error(fileName + ": objects[" + std::to_string(i) + "]: expected an object, got " +
                       describeJson(j));
            continue;
        }
        roots.push_back(builder.buildObject(j, "", 0));
    }
    // Adoption has to come before setFields, which reads values with this scene as context; until
    // then the new roots are held only by the local vector.
    for (auto& r : roots) into.adopt(std::move(r));
    builder.setFields();
    return true;
}

}  // namespace engine
