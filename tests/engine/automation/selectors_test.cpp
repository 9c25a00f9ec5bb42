// Selectors over a small hand-built scene: object paths with [i], the kept scene, @Class
// starts, #Class, field walks through arrays and references, and what each miss says.
#include <gtest/gtest.h>

#include "automation_scene.h"
#include "engine/automation/selectors.h"
#include "engine/automation/value_json.h"

namespace autotest {

// These descriptions tie each member to the name selectors look up. A field left out here, or
// registered under another name, could not be reached by the paths in the tests below.
ENGINE_DEFINE_COMPONENT(AutoHolder)
void AutoHolder::describe(engine::ClassBuilder<AutoHolder>& c) {
    c.field("count", &AutoHolder::count);
    c.field("ratio", &AutoHolder::ratio);
    c.field("flag", &AutoHolder::flag);
    c.field("label", &AutoHolder::label);
    // The names replace the number in results: a mode holding 1 reads as "Busy".
    c.field("mode", &AutoHolder::mode).enumNames({{"Idle", 0}, {"Busy", 1}});
    c.field("offset", &AutoHolder::offset);
    c.field("turn", &AutoHolder::turn);
    c.field("tiles", &AutoHolder::tiles);
    c.field("numbers", &AutoHolder::numbers);
    c.field("next", &AutoHolder::next);
    c.field("target", &AutoHolder::target);
    // Being marked private does not hide the field from selectors; "@DerivedHolder.secret" still
    // gives 42.
    c.field("secret", &AutoHolder::secret).isPrivate();
}

ENGINE_DEFINE_COMPONENT(DerivedHolder)
void DerivedHolder::describe(engine::ClassBuilder<DerivedHolder>& c) {
    // Only the added field is listed. The inherited ones come from AutoHolder's description, which
    // is why "@DerivedHolder.count" works while "@AutoHolder.bonus" finds no such field.
    c.field("bonus", &DerivedHolder::bonus);
}

}  // namespace autotest

namespace {

using namespace engine;

// "object PATH", "component PATH#Class", "value JSON" or "error: MESSAGE".
std::string describe(Engine& e, const std::string& text) {
    Selector sel;
    std::string error;
    // Parsing and looking up share one error string, so the prefix tells the stages apart:
    // "malformed" for bad syntax, "error" for a valid selector that finds nothing.
    if (!parseSelector(text, sel, error)) return "malformed: " + error;
    Selection s;
    if (!select(e, sel, s, error)) return "error: " + error;
    switch (s.kind) {
        case Selection::Kind::Object:
            return "object " + objectPath(*s.object);
        case Selection::Kind::Component:
            // The path carries the component's own class rather than the class asked for, so
            // "Game#AutoHolder" comes back as "Game#DerivedHolder".
            return "component " + componentPath(*s.component);
        case Selection::Kind::Value:
            // The value is rendered as JSON text, so strings keep their quotes and an empty
            // reference reads as null.
            return "value " + valueToJson(s.value, s.valueKind, s.field).dump();
    }
    // Reached only if the kind is none of the three handled above.
    return "?";
}

TEST(SelectorsTest, FindObjectsComponentsAndValues) {
    autotest::AutomationScene scene;
    struct Case {
        const char* selector;
        const char* result;
    };
    // The class rows number components across the whole hierarchy: tiles 0 and 1 hold [0] and [1],
    // tile 2 holds [2] and [3], Game's derived one is [4] and Keeper's is [5], so [6] fails with
    // six found. In object paths a dot belongs to the name, which is why "Canvas/Panel.text" looks
    // for an object called "Panel.text"; a field needs a "#Class" or "@Class" before it. After a
    // reference to an object, a field name is searched for among that object's components.
    const Case cases[] = {
        // object paths, [i] among same-named siblings, inactive objects too
        {"Canvas/Panel/Label", "object Canvas/Panel/Label"},
        {"Main Camera", "object Main Camera"},
        {"Board/Tile(Clone)", "object Board/Tile(Clone)[0]"},
        {"Board/Tile(Clone)[2]", "object Board/Tile(Clone)[2]"},
        {"Board/Tile(Clone)[3]", "error: no object \"Tile(Clone)\"[3] under Board (there are 3)"},
        {"Board/Nope", "error: no object \"Nope\" under Board"},
        {"Nope", "error: no object \"Nope\" at the scene roots"},
        {"Canvas/Panel.text", "error: no object \"Panel.text\" under Canvas"},
        // the kept scene, after the loaded one; the deeper miss is the one reported
        {"Keeper/Child", "object Keeper/Child"},
        {"Keeper/Nope", "error: no object \"Nope\" under Keeper"},
        // #Class and #Class[i]
        {"Board/Tile(Clone)[2]#AutoHolder[1]", "component Board/Tile(Clone)[2]#AutoHolder[1]"},
        {"Board/Tile(Clone)[2]#AutoHolder[2]",
         "error: Board/Tile(Clone)[2] has only 2 components of class AutoHolder"},
        {"Board#Camera", "error: Board has no component of class Camera"},
        {"Game#AutoHolder", "component Game#DerivedHolder"},  // derived classes count
        // @Class: hierarchy order, derived classes, [i]
        {"@AutoHolder", "component Board/Tile(Clone)[0]#AutoHolder"},
        {"@AutoHolder[3]", "component Board/Tile(Clone)[2]#AutoHolder[1]"},
        {"@AutoHolder[4]", "component Game#DerivedHolder"},
        {"@AutoHolder[5]", "component Keeper#AutoHolder"},
        {"@AutoHolder[6]", "error: only 6 live components of class AutoHolder"},
        {"@Component", "component Main Camera#Camera"},
        {"@Nope", "error: no live component of class Nope"},
        // fields, inherited and own, private ones too
        {"@DerivedHolder.count", "value 7"},
        {"@DerivedHolder.bonus", "value 5"},
        {"@DerivedHolder.secret", "value 42"},
        {"@DerivedHolder.mode", "value \"Busy\""},
        {"@AutoHolder.bonus", "error: AutoHolder at @AutoHolder has no field \"bonus\""},
        {"Canvas/Panel/Label#Text.text", "value \"Hello\""},
        {"Canvas/Panel/Label.text", "error: no object \"Label.text\" under Canvas/Panel"},
        // arrays
        {"@DerivedHolder.numbers[1]", "value 5"},
        {"@DerivedHolder.numbers[3]", "error: @DerivedHolder.numbers has 3 elements, so no [3]"},
        {"@DerivedHolder.count[0]", "error: @DerivedHolder.count is a number, not an array"},
        {"Board[0]", "object Board"},
        // references continue the walk; a selection may end on one
        {"@DerivedHolder.tiles[1]", "value \"Board/Tile(Clone)[1]\""},
        {"@DerivedHolder.tiles[1].count", "value 1"},
        {"@DerivedHolder.tiles[0]#AutoHolder.count", "value 0"},
        {"@DerivedHolder.next", "value \"Board/Tile(Clone)[1]#AutoHolder\""},
        {"@DerivedHolder.next.count", "value 1"},
        {"@DerivedHolder.next.next", "value null"},
        {"@DerivedHolder.next.next.count", "error: @DerivedHolder.next.next is null"},
        {"@DerivedHolder.target#AutoHolder",
         "error: @DerivedHolder.target has no component of class AutoHolder"},
        {"@DerivedHolder.target.count",
         "error: no component of @DerivedHolder.target has a field \"count\""},
        {"@DerivedHolder.count.x",
         "error: @DerivedHolder.count is a number, not an object or a component"},
    };
    // One scene serves all the rows, so a row must not depend on a change made by another.
    for (const Case& c : cases)
        EXPECT_EQ(describe(scene.engine, c.selector), c.result) << c.selector;
}

TEST(SelectorsTest, DestroyedObjectsLeaveTheWalk) {
    autotest::AutomationScene scene;
    // Two things depend on this tile: the numbering of its same-named siblings and the tiles array
    // that refers to it.
    scene.engine.destroy(*scene.tiles[0]);
    scene.engine.step();
    // Indices count the siblings that are left, so the former tile 1 now answers to [0]. Its count
    // of 1 in the next check proves it is that tile and not the destroyed one, whose count was 0.
    EXPECT_EQ(describe(scene.engine, "@AutoHolder"), "component Board/Tile(Clone)[0]#AutoHolder");
    EXPECT_EQ(describe(scene.engine, "@AutoHolder.count"), "value 1");
    // The array does not close up: the slot of the destroyed tile stays and reads as null, so
    // later elements keep their indices.
    EXPECT_EQ(describe(scene.engine, "@DerivedHolder.tiles[0]"), "value null");
}

// Round trip: the path built for an object or component is parsed and selected again, and must
// lead to the very same instance. Comparing pointers matters because the tiles share a name, so a
// path without its index would find the first one each time.
TEST(SelectorsTest, PathsAreSelectorsOfWhatTheyName) {
    autotest::AutomationScene scene;
    for (Object* t : scene.tiles) {
        Selector sel;
        std::string error;
        // Parsing is asserted because a selector that failed to parse is of no use to the lookup
        // that follows.
        ASSERT_TRUE(parseSelector(objectPath(*t), sel, error)) << error;
        Selection s;
        ASSERT_TRUE(select(scene.engine, sel, s, error)) << error;
        EXPECT_EQ(s.object, t);
    }
    // The third tile carries two AutoHolder components, so this path needs an index after the
    // class as well as one after the object name.
    Component& second = *scene.tiles[2]->components()[1];
    Selector sel;
    std::string error;
    ASSERT_TRUE(parseSelector(componentPath(second), sel, error)) << error;
    Selection s;
    ASSERT_TRUE(select(scene.engine, sel, s, error)) << error;
    EXPECT_EQ(s.component, &second);
}

}  // namespace
