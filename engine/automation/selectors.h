#pragma once
// Selectors: how scripts name what they click, drag and check.
//
//   Canvas/BtnTheme          an object path from the scene roots ('/' between names)
//   Board/Tile(Clone)[3]     [i]: the i-th (from 0) of the siblings with that name; no [i] is [0]
//   Canvas/Btn#Button        #Class: the object's first component of that class or a derived
//                            one; #Class[i] the i-th such component
//   @GameRotateTiles         the first live component of that class or a derived one, in
//                            hierarchy order (loaded scene, then the kept scene; parents before
//                            children; components in attachment order; inactive objects too);
//                            @Tile[3] the fourth one
//   ...then any steps:
//   .field                   a described field (own or inherited) of the current component;
//                            on an object, of its first component that has such a field
//   [i]                      the i-th element of an array value
//   #Class                   a component of the current object (or of the current
//                            component's object)
//
// A reference value (Ref<Object>, Ref<Component>) that a later step reads through stands for
// what it points at: @GUIMenu.btnTheme.interactable reads the Button of the object btnTheme
// names. A selection that ends on a reference stays the reference (for `expect ... PATH`).
//
// Object paths are searched in the loaded scene first and then in the kept scene, each from
// its roots (so [i] on the first name counts roots of one scene). Names may hold any character
// but '/', '[', ']' and '#'; a name with spaces is written inside double quotes in a script.
// Class and field names are identifiers.
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/class_desc.h"
#include "engine/reflect/value.h"

namespace engine {

class Component;
class Engine;
class Object;

struct Selector {
    struct Segment {  // one name of an object path
        std::string name;
        int index = 0;
    };
    struct Step {
        enum class Kind { Field, Index, Class };
        Kind kind = Kind::Field;
        std::string name;  // Field, Class
        int index = 0;     // Index, Class
    };

    std::string text;        // as written, for messages
    std::string startClass;  // "@Class" selectors; empty for an object path
    int startIndex = 0;      // "@Class[i]"
    std::vector<Segment> path;
    std::vector<Step> steps;
};

// Parses `text`. False with `error` saying what is malformed (without the text itself).
bool parseSelector(std::string_view text, Selector& out, std::string& error);

// What a selector found: an object, a component (and its object), or a field's value.
struct Selection {
    enum class Kind { Object, Component, Value };
    Kind kind = Kind::Object;
    Object* object = nullptr;               // the object, or the object of the component
    Component* component = nullptr;         // Component; Value: the component the field belongs to
    Value value;                            // Value
    ValueKind valueKind = ValueKind::None;  // Value: the field's kind, or its element kind
    const FieldDesc* field = nullptr;       // Value: the field it came from (enum names)
};

// Resolves `selector` in the live scenes of `engine`. False with `error` saying where the
// walk stopped ("no object \"Foo\" under Canvas").
bool select(Engine& engine, const Selector& selector, Selection& out, std::string& error);

// The object a selection stands for: the object, the component's object, or the target of a
// reference value; nullptr for other values and null references.
Object* selectedObject(const Selection& selection);

// The path of `object` as a selector writes it: names from its scene root, with [i] on each
// name that several siblings share ("Board/Tile(Clone)[3]").
std::string objectPath(const Object& object);
// "Path#Class", with [i] when earlier components on the object are of that class too.
std::string componentPath(const Component& component);

}  // namespace engine
