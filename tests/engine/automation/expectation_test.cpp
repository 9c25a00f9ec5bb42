// `expect SEL VALUE` and `expect SEL active BOOL` comparisons over the shared scene: every
// value kind, labels found through objects and components, and what a mismatch reports.
#include <gtest/gtest.h>

#include "automation_scene.h"
#include "engine/automation/expectation.h"
#include "engine/automation/selectors.h"

namespace {

using namespace engine;

// Parses `text` and resolves it against the scene. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value. A failure is therefore recorded with its error text,
// and the caller carries on with whatever `s` holds.
Selection selectOrFail(Engine& e, const std::string& text) {
    Selector sel;
    Selection s;
    std::string error;
    EXPECT_TRUE(parseSelector(text, sel, error)) << error;
    EXPECT_TRUE(select(e, sel, s, error)) << text << ": " << error;
    return s;
}

// Every row resolves its selector afresh against one scene and only reads it, so the rows do not
// depend on each other's order. `matched` is the outcome wanted, and the false rows matter as much
// as the true ones.
TEST(ExpectationTest, ComparesEachKindOfValue) {
    autotest::AutomationScene scene;
    struct Case {
        const char* selector;
        const char* expected;
        bool matched;
    };
    // Numbers match within a small tolerance: for 0.25, an error of 0.00009 passes and one of
    // 0.0002 fails. A flag takes the words true and false, not 1, while an enum takes its name or
    // its number, so Busy and 1 both match. `next` is the second tile's AutoHolder, whose own
    // `next` is never set, so `next.next` is null.
    const Case cases[] = {
        {"@DerivedHolder.count", "7", true},
        {"@DerivedHolder.count", "7.00005", true},
        {"@DerivedHolder.count", "7.001", false},
        {"@DerivedHolder.count", "seven", false},
        {"@DerivedHolder.ratio", "0.25", true},
        {"@DerivedHolder.ratio", "0.25009", true},
        {"@DerivedHolder.ratio", "0.2502", false},
        {"@DerivedHolder.flag", "true", true},
        {"@DerivedHolder.flag", "false", false},
        {"@DerivedHolder.flag", "1", false},
        {"@DerivedHolder.label", "hi", true},
        {"@DerivedHolder.label", "Hi", false},
        {"@DerivedHolder.mode", "Busy", true},
        {"@DerivedHolder.mode", "1", true},
        {"@DerivedHolder.mode", "Idle", false},
        {"@DerivedHolder.mode", "0", false},
        {"@DerivedHolder.offset", "1 2 3", true},
        {"@DerivedHolder.offset", "[1, 2, 3.00005]", true},
        {"@DerivedHolder.offset", "1,2,3", true},
        {"@DerivedHolder.offset", "1 2", false},
        {"@DerivedHolder.offset", "1 2 4", false},
        {"@DerivedHolder.turn", "0 0 90", true},
        {"@DerivedHolder.turn", "0 0 -270", true},  // the same rotation
        {"@DerivedHolder.turn", "0 0 90.01", false},
        {"@DerivedHolder.numbers", "[4, 5, 6]", true},
        {"@DerivedHolder.numbers", "[4, 5]", false},
        {"@DerivedHolder.numbers", "4 5 6", false},  // arrays are written as JSON
        {"Canvas/Btn#Image.color", "1 1 1 1", true},
        // references: a selector of the target, or null
        {"@DerivedHolder.tiles[1]", "Board/Tile(Clone)[1]", true},
        {"@DerivedHolder.tiles[1]", "Board/Tile(Clone)", false},
        {"@DerivedHolder.tiles[1]", "null", false},
        {"@DerivedHolder.next", "Board/Tile(Clone)[1]#AutoHolder", true},
        {"@DerivedHolder.next", "Board/Tile(Clone)[1]", true},
        {"@DerivedHolder.next", "Board/Tile(Clone)[2]#AutoHolder", false},
        {"@DerivedHolder.next.next", "null", true},
        {"@DerivedHolder.target", "Board", true},
        // labels: a Text, or the first Text on or below an object or a component's object
        {"Canvas/Panel/Label", "Hello", true},
        {"Canvas/Panel/Label#Text", "Hello", true},
        {"Canvas/Panel/Label", "hello", false},
        {"Canvas/Btn", "Play", true},
        {"Canvas/Btn#Button", "Play", true},
        {"@Button", "Play", true},
        {"Canvas", "Hello", true},  // the inactive panel's label comes first
    };
    // A failing row prints its selector and expected text, since the line number alone is the same
    // for all rows.
    for (const Case& c : cases) {
        const Selection s = selectOrFail(scene.engine, c.selector);
        EXPECT_EQ(compareSelection(scene.engine, s, c.expected).matched, c.matched)
            << c.selector << " " << c.expected;
    }
}

// No row's value equals "something else", so each comparison fails and fills in `found`. The texts
// are exact: strings are quoted, an enum shows its name and number, vectors are JSON arrays of
// floats, and a rotation appears as Euler angles in degrees.
TEST(ExpectationTest, MismatchesSayWhatWasFound) {
    autotest::AutomationScene scene;
    struct Case {
        const char* selector;
        const char* found;
    };
    // Board has three tiles below it but no Text on any of them, so its row gets a sentence in
    // place of a value.
    const Case cases[] = {
        {"@DerivedHolder.count", "7"},
        {"@DerivedHolder.ratio", "0.25"},
        {"@DerivedHolder.label", "\"hi\""},
        {"@DerivedHolder.mode", "Busy (1)"},
        {"@DerivedHolder.offset", "[1.0,2.0,3.0]"},
        {"@DerivedHolder.turn", "[0.0,0.0,90.0]"},
        {"@DerivedHolder.next", "Board/Tile(Clone)[1]#AutoHolder"},
        {"@DerivedHolder.next.next", "null"},
        {"Canvas/Btn", "\"Play\""},
        {"Board", "no text label on Board or below it"},
    };
    for (const Case& c : cases) {
        const Selection s = selectOrFail(scene.engine, c.selector);
        const ExpectOutcome o = compareSelection(scene.engine, s, "something else");
        EXPECT_FALSE(o.matched) << c.selector;
        EXPECT_EQ(o.found, c.found) << c.selector;
    }
}

TEST(ExpectationTest, ActiveIsTheObjectsOwnFlag) {
    autotest::AutomationScene scene;
    // Selects and compares in one step; `want` is the flag the object should have.
    const auto active = [&](const char* sel, bool want) {
        return compareActive(selectOrFail(scene.engine, sel), want);
    };
    // The scene switches Panel off itself, so false matches, and asking for true reports the flag
    // that was found.
    EXPECT_TRUE(active("Canvas/Panel", false).matched);
    EXPECT_EQ(active("Canvas/Panel", true).found, "active false");
    // Its child keeps its own flag although the hierarchy above is inactive.
    EXPECT_TRUE(active("Canvas/Panel/Label", true).matched);
    // A component, or a reference to an object, stands for the object behind it.
    EXPECT_TRUE(active("Canvas/Btn#Button", true).matched);
    EXPECT_TRUE(active("@DerivedHolder.tiles[2]", true).matched);
    // Neither a null reference nor a plain number leads to an object, so `found` says what was
    // selected instead of giving a flag.
    EXPECT_EQ(active("@DerivedHolder.next.next", true).found, "a null reference");
    EXPECT_EQ(active("@DerivedHolder.count", true).found, "a value, not an object");
}

}  // namespace
