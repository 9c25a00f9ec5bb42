#pragma once
// `expect SEL VALUE` and `expect SEL active BOOL`: whether what a selector found shows the
// value a script expects, and how to describe what it shows instead.
//
// What is compared, by what the selector found:
//   a field's value    numbers within 1e-4; bools as true/false; texts exactly; enum values
//                      by name or by number; vectors and colours as numbers in order
//                      ("1 2 3", "1, 2, 3" or "[1, 2, 3]"), each within 1e-4; rotations
//                      as Euler degrees "x y z", equal when the rotations are within 0.001
//                      degrees of each other; references as "null" or a selector of the
//                      object or component they point at; assets by resource path or name;
//                      arrays and click bindings as their dump JSON (numbers within 1e-4)
//   a Text component   its text
//   another component  like its object
//   an object          the text of its first Text label: its own, else the first in its
//                      descendants (depth first, inactive ones too)
// The active form compares the object's own active flag (activeSelf), not whether it is
// active in the hierarchy: a hidden panel's children keep their own flags.
#include <string>
#include <string_view>

namespace engine {

class Engine;
struct Selection;

struct ExpectOutcome {
    bool matched = false;
    std::string found;  // what the selection shows, for "expected ..., found <found>"
};

// `engine` resolves the selector an expected reference is written as.
ExpectOutcome compareSelection(Engine& engine, const Selection& selection,
                               std::string_view expected);
ExpectOutcome compareActive(const Selection& selection, bool expected);

}  // namespace engine
