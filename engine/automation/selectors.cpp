/*
 * Turns selector text into a Selector, walks it through the live scenes, and writes paths of the
 * same form for objects and components. parseSelector looks only at the text; select finds a
 * starting object or component and then applies the steps in order to one Selection, which each
 * successful step changes. The text walked so far is kept beside it, so that an error can name the
 * place where the walk stopped. A Selection holds raw pointers into the scene, so it must not be
 * used after the objects it found are destroyed.
 */
#include "engine/automation/selectors.h"

#include <cctype>
#include <charconv>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

// --- parsing ---

bool isIdentStart(char c) {
    // The cast is needed because std::isalpha has undefined behaviour for a negative char, which a
    // byte of UTF-8 text can be.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// One pass, left to right: i_ is the next unread character, and a helper that succeeds leaves it
// just past what it read. s_ only views the caller's text, which must outlive the parser. `out` is
// filled as parsing goes on, so after a failure it may be partly written.
class SelectorParser {
public:
    explicit SelectorParser(std::string_view text) : s_(text) {}

    // For example, Canvas/Btn[2]#Button.interactable gives the path segments Canvas (index 0) and
    // Btn (index 2), then a Class step Button and a Field step interactable.
    bool parse(Selector& out, std::string& error) {
        out = Selector{};
        out.text = std::string(s_);
        if (s_.empty()) return fail("it is empty", error);
        if (s_[0] == '@') {
            ++i_;
            if (!identifier(out.startClass)) return fail("a class name must follow '@'", error);
            // A bracket right after the start class always belongs to it: in @Tile[3][1] the 3
            // picks the component and only the 1 becomes an Index step.
            if (peek('[') && !index(out.startIndex, error)) return false;
        } else if (!path(out, error)) {
            return false;
        }
        while (i_ < s_.size()) {
            Selector::Step step;
            const char c = s_[i_];
            if (c == '.') {
                ++i_;
                step.kind = Selector::Step::Kind::Field;
                if (!identifier(step.name)) return fail("a field name must follow '.'", error);
            } else if (c == '[') {
                step.kind = Selector::Step::Kind::Index;
                if (!index(step.index, error)) return false;
            } else if (c == '#') {
                ++i_;
                step.kind = Selector::Step::Kind::Class;
                if (!identifier(step.name)) return fail("a class name must follow '#'", error);
                if (peek('[') && !index(step.index, error)) return false;
            } else {
                // i_ counts from 0, so the message adds 1 to give a position that counts from 1.
                return fail(std::string("unexpected '") + c + "' at " + std::to_string(i_ + 1),
                            error);
            }
            out.steps.push_back(std::move(step));
        }
        return true;
    }

private:
    bool fail(const std::string& why, std::string& error) {
        error = why;
        return false;
    }
    bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }

    bool identifier(std::string& out) {
        if (i_ >= s_.size() || !isIdentStart(s_[i_])) return false;
        const size_t start = i_;
        while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_;
        out = std::string(s_.substr(start, i_ - start));
        return true;
    }

    // "[N]" at i_, N a non-negative integer.
    bool index(int& out, std::string& error) {
        // The caller has already seen '[' at i_. i_ moves only once the number has proved valid.
        const size_t close = s_.find(']', i_);
        if (close == std::string_view::npos) return fail("'[' without ']'", error);
        const std::string_view digits = s_.substr(i_ + 1, close - i_ - 1);
        int value = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character it can't use, so p short of the end rejects
        // "1x", and a number too large for int shows up in ec. A plus sign or a leading space
        // fails too, as from_chars accepts neither.
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || value < 0)
            return fail("bad index [" + std::string(digits) + "] (a number from 0)", error);
        out = value;
        i_ = close + 1;
        return true;
    }

    // Reads names up to the first '#' or the end of the text. A dot or a space is an ordinary part
    // of a name here.
    bool path(Selector& out, std::string& error) {
        for (;;) {
            const size_t start = i_;
            while (i_ < s_.size() && s_[i_] != '/' && s_[i_] != '[' && s_[i_] != ']' &&
                   s_[i_] != '#')
                ++i_;
            Selector::Segment seg;
            seg.name = std::string(s_.substr(start, i_ - start));
            // Catches a doubled or trailing slash: "A//B" and "A/" both leave an empty name after
            // the slash.
            if (seg.name.empty()) return fail("an object name is empty", error);
            if (peek('[') && !index(seg.index, error)) return false;
            out.path.push_back(std::move(seg));
            if (peek('/')) {
                ++i_;
                continue;
            }
            // Only '#' may follow a path. "Btn[0].x" fails here, while in "Btn.x" the dot is part
            // of the object's name, so a field is reached through a #Class step first.
            if (i_ < s_.size() && s_[i_] != '#')
                return fail(std::string("unexpected '") + s_[i_] + "' after an object name", error);
            return true;
        }
    }

    std::string_view s_;
    size_t i_ = 0;
};

// --- resolving ---

bool classMatches(const ClassDesc& desc, std::string_view name) {
    // Climbs the base chain, so a component also answers to the names of its base classes.
    for (const ClassDesc* d = &desc; d; d = d->base)
        if (d->name == name) return true;
    return false;
}

// The phrases are worded to follow "is" in messages such as "... is a number, not an array".
const char* kindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool:
            return "a bool";
        case ValueKind::Int32:
        case ValueKind::OtherInt:
        case ValueKind::Float:
        case ValueKind::Double:
            return "a number";
        case ValueKind::Enum:
            return "an enum value";
        case ValueKind::String:
            return "a text";
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Vec4:
            return "a vector";
        case ValueKind::Quat:
            return "a rotation";
        case ValueKind::Color:
            return "a colour";
        case ValueKind::AssetRef:
            return "an asset";
        case ValueKind::Array:
            return "an array";
        case ValueKind::Callback:
            return "a list of click bindings";
        case ValueKind::ObjectRef:
            return "an object reference";
        case ValueKind::ComponentRef:
            return "a component reference";
        default:
            return "a value";
    }
}

// The index-th child named `name` among `list`; `count` gets how many there are.
Object* nthNamed(const std::vector<std::unique_ptr<Object>>& list, const std::string& name,
                 int index, int& count) {
    // The loop goes on after a match, so that `count` ends as the full number of siblings with
    // this name, which findPath needs for its message.
    count = 0;
    Object* found = nullptr;
    for (const auto& o : list)
        if (o->name() == name) {
            if (count == index) found = o.get();
            ++count;
        }
    return found;
}

// Walks `path` from `roots`. On failure `depth` is how many names matched.
Object* findPath(const Scene& scene, const std::vector<Selector::Segment>& path, int& depth,
                 std::string& error) {
    // `list` is the level being searched: the roots first, then the children of each object found.
    // An empty path would return nullptr with no error text, but a parsed object path has at least
    // one segment.
    const std::vector<std::unique_ptr<Object>>* list = &scene.roots();
    Object* current = nullptr;
    depth = 0;
    for (const Selector::Segment& seg : path) {
        int count = 0;
        Object* next = nthNamed(*list, seg.name, seg.index, count);
        if (!next) {
            const std::string where =
                current ? "under " + objectPath(*current) : std::string("at the scene roots");
            // Tells a wrong name from an index that is too high: asking for Tile[3] where Board
            // has two gives: no object "Tile"[3] under Board (there are 2).
            if (count == 0)
                error = "no object \"" + seg.name + "\" " + where;
            else
                error = "no object \"" + seg.name + "\"[" + std::to_string(seg.index) + "] " +
                        where + " (there " +
                        (count == 1 ? "is 1" : "are " + std::to_string(count)) + ")";
            return nullptr;
        }
        current = next;
        list = &current->children();
        ++depth;
    }
    return current;
}

std::string countText(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "[i]", the index part of a path. Appended piece by piece: GCC 12 at -O3 inlines
// `"[" + std::to_string(i)` (a literal before a temporary string) into a memcpy it then
// wrongly reports as overlapping (-Werror=restrict, GCC bug 105329), which breaks the
// release build.
std::string indexText(int i) {
    std::string text = "[";
    text += std::to_string(i);
    text += ']';
    return text;
}

// Replaces a reference value by what it points at, so that the walk can go on there.
bool followReference(Selection& sel, const std::string& at, std::string& error) {
    // Objects and components pass through unchanged; only a value has to be a reference.
    if (sel.kind != Selection::Kind::Value) return true;
    // `r` points into sel.value, so the target is fetched before sel is cleared. Clearing first
    // would leave `r` dangling.
    if (auto* r = sel.value.as<Ref<Object>>()) {
        Object* o = r->get();
        // The comma expression assigns the message first and then returns false.
        if (!o) return error = at + " is null", false;
        sel = Selection{};
        sel.kind = Selection::Kind::Object;
        sel.object = o;
        return true;
    }
    if (auto* r = sel.value.as<Ref<Component>>()) {
        Component* c = r->get();
        if (!c) return error = at + " is null", false;
        sel = Selection{};
        sel.kind = Selection::Kind::Component;
        sel.component = c;
        sel.object = &c->object();
        return true;
    }
    error = at + " is " + kindName(sel.valueKind) + ", not an object or a component";
    return false;
}

// Once references are followed, sel is an object or a component. For a component the field must be
// in its own class chain; for an object the components are tried in order and the first that has
// the field becomes the owner.
bool readField(Selection& sel, const std::string& name, const std::string& at, std::string& error) {
    if (!followReference(sel, at, error)) return false;
    Component* owner = sel.component;
    const FieldDesc* field = owner ? owner->classDesc().findField(name) : nullptr;
    if (sel.kind == Selection::Kind::Component && !field) {
        error = owner->className() + " at " + at + " has no field \"" + name + "\"";
        return false;
    }
    if (sel.kind == Selection::Kind::Object) {
        for (const auto& c : sel.object->components())
            if ((field = c->classDesc().findField(name))) {
                owner = c.get();
                break;
            }
        if (!field) {
            error = "no component of " + at + " has a field \"" + name + "\"";
            return false;
        }
    }
    // The owner and the field descriptor travel with the value, so that later index steps know the
    // element kind. A field without a getter gives an empty Value here, not an error.
    Selection next;
    next.kind = Selection::Kind::Value;
    next.object = &owner->object();
    next.component = owner;
    next.field = field;
    next.valueKind = field->kind;
    next.value = field->get ? field->get(*owner) : Value{};
    sel = std::move(next);
    return true;
}

// Unlike the other two steps, this one doesn't follow references: an index on a reference ends in
// the "not an array" error.
bool readIndex(Selection& sel, int index, const std::string& at, std::string& error) {
    const ValueArray* arr =
        sel.kind == Selection::Kind::Value ? sel.value.as<ValueArray>() : nullptr;
    if (!arr) {
        error = at + " is " +
                (sel.kind == Selection::Kind::Value    ? kindName(sel.valueKind)
                 : sel.kind == Selection::Kind::Object ? "an object"
                                                       : "a component") +
                ", not an array";
        return false;
    }
    // Only the upper end is tested, because the parser lets no negative index through.
    if (index >= static_cast<int>(arr->size())) {
        error = at + " has " + countText(static_cast<int>(arr->size()), "element", "elements") +
                ", so no [" + std::to_string(index) + "]";
        return false;
    }
    // Copied out before sel.value is overwritten: `arr` points into sel.value, so the assignment
    // would otherwise destroy the array it reads from.
    Value element = (*arr)[static_cast<size_t>(index)];
    // The object, component and field of sel stay as they are, so the element still tells which
    // field it came from.
    sel.valueKind = sel.field ? sel.field->elementKind : ValueKind::None;
    sel.value = std::move(element);
    return true;
}

// Searches sel.object, which is also set when sel is a component, so a #Class step can move from
// one component to another on the same object.
bool readClass(Selection& sel, const std::string& name, int index, const std::string& at,
               std::string& error) {
    if (!followReference(sel, at, error)) return false;
    int count = 0;
    for (const auto& c : sel.object->components())
        if (classMatches(c->classDesc(), name)) {
            if (count == index) {
                // Saved because the reset on the next line clears sel.object.
                Object* o = sel.object;
                sel = Selection{};
                sel.kind = Selection::Kind::Component;
                sel.object = o;
                sel.component = c.get();
                return true;
            }
            ++count;
        }
    // By now `count` is the number of all matches, since none had the wanted index: #Button[1] on
    // an object with a single Button reports "has only 1 component of class Button".
    error = count == 0 ? at + " has no component of class " + name
                       : at + " has only " + countText(count, "component", "components") +
                             " of class " + name;
    return false;
}

}  // namespace

bool parseSelector(std::string_view text, Selector& out, std::string& error) {
    return SelectorParser(text).parse(out, error);
}

bool select(Engine& engine, const Selector& selector, Selection& out, std::string& error) {
    Selection sel;
    std::string at;  // the selector text walked so far, for messages
    if (!selector.startClass.empty()) {
        Component* found = nullptr;
        int count = 0;
        // The callback can't stop the walk, so once `found` is set it returns at once for the
        // remaining objects.
        engine.forEachObject([&](Object& o) {
            if (found || o.destroyRequested()) return;
            for (const auto& c : o.components())
                if (!c->destroyRequested() && classMatches(c->classDesc(), selector.startClass) &&
                    count++ == selector.startIndex) {
                    found = c.get();
                    return;
                }
        });
        if (!found) {
            error = count == 0 ? "no live component of class " + selector.startClass
                               : "only " + countText(count, "live component", "live components") +
                                     " of class " + selector.startClass;
            return false;
        }
        sel.kind = Selection::Kind::Component;
        sel.component = found;
        sel.object = &found->object();
        at = "@" + selector.startClass;
        if (selector.startIndex != 0) at += indexText(selector.startIndex);
    } else {
        int depthLoaded = 0, depthKept = 0;
        std::string errorLoaded, errorKept;
        Object* o = findPath(engine.scene(), selector.path, depthLoaded, errorLoaded);
        // The kept scene is tried only when the loaded one has no match, so a path present in both
        // finds the loaded object.
        if (!o) o = findPath(engine.keptScene(), selector.path, depthKept, errorKept);
        if (!o) {
            // Reports the walk that got further, and the loaded scene's on a tie. For Canvas/Foo
            // with Canvas only in the kept scene, the depths are 0 and 1, so the message says that
            // Foo is missing under Canvas.
            error = depthKept > depthLoaded ? errorKept : errorLoaded;
            return false;
        }
        sel.kind = Selection::Kind::Object;
        sel.object = o;
        for (size_t i = 0; i < selector.path.size(); ++i) {
            if (i) at += "/";
            at += selector.path[i].name;
            if (selector.path[i].index != 0) at += indexText(selector.path[i].index);
        }
    }

    // Each step gets `at` before its own text is added, so an error names the thing the step was
    // applied to.
    for (const Selector::Step& step : selector.steps) {
        bool ok = false;
        switch (step.kind) {
            case Selector::Step::Kind::Field:
                ok = readField(sel, step.name, at, error);
                at += "." + step.name;
                break;
            case Selector::Step::Kind::Index:
                ok = readIndex(sel, step.index, at, error);
                at += indexText(step.index);
                break;
            case Selector::Step::Kind::Class:
                ok = readClass(sel, step.name, step.index, at, error);
                at += "#" + step.name;
                if (step.index != 0) at += indexText(step.index);
                break;
        }
        if (!ok) return false;
    }
    // The only write to `out`: after a failure the caller's Selection is unchanged.
    out = std::move(sel);
    return true;
}

Object* selectedObject(const Selection& selection) {
    switch (selection.kind) {
        case Selection::Kind::Object:
        case Selection::Kind::Component:
            return selection.object;
        // For a value, selection.object is the owner of the field, not what the value points at,
        // so it is not used here.
        case Selection::Kind::Value:
            if (auto* r = selection.value.as<Ref<Object>>()) return r->get();
            if (auto* r = selection.value.as<Ref<Component>>())
                return r->get() ? &r->get()->object() : nullptr;
            return nullptr;
    }
    return nullptr;
}

// Builds the path from the object up to its root by recursion. An object with neither a parent nor
// a scene gets its bare name, as there are no siblings to count.
std::string objectPath(const Object& object) {
    const std::vector<std::unique_ptr<Object>>* siblings = nullptr;
    if (const Object* parent = object.parent())
        siblings = &parent->children();
    else if (const Scene* scene = object.scene())
        siblings = &scene->roots();
    std::string own = object.name();
    if (siblings) {
        int before = 0, same = 0;
        for (const auto& s : *siblings) {
            if (s->name() != object.name()) continue;
            if (s.get() == &object) before = same;
            ++same;
        }
        // An index is written whenever the name is shared, even for the first: three siblings
        // named Tile become Tile[0], Tile[1] and Tile[2].
        if (same > 1) own += indexText(before);
    }
    return object.parent() ? objectPath(*object.parent()) + "/" + own : own;
}

std::string componentPath(const Component& component) {
    const ClassDesc& desc = component.classDesc();
    int before = 0;
    for (const auto& c : component.object().components()) {
        if (c.get() == &component) break;
        // Counts earlier components of this class or a derived one, to agree with how readClass
        // counts. A Base component that comes after a Derived one therefore gets #Base[1]. Here
        // [0] is left out, unlike in objectPath.
        if (c->classDesc().isA(desc)) ++before;
    }
    std::string out = objectPath(component.object()) + "#" + desc.name;
    if (before > 0) out += indexText(before);
    return out;
}

}  // namespace engine
