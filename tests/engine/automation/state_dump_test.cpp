// The state dump, parsed back: the object tree with selector paths, transforms, components
// and fields (references as paths, enums by name), the statics registry, and a scene file
// whose authored values come back unchanged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <stdexcept>

#include "automation_scene.h"
#include "engine/assets/scene_file.h"
#include "engine/automation/dump_statics.h"
#include "engine/automation/script_probe.h"
#include "engine/automation/state_dump.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace engine;
using Json = nlohmann::json;

// Going through text gives the checks what a reader of the written dump would get, including how
// numbers and nulls are spelled.
Json parsedDump(Engine& e) {
    return Json::parse(dumpState(e).dump());
}

// The dumped object at `path` ("Board/Tile(Clone)[1]") among `objects` and their children.
const Json* findDumped(const Json& objects, const std::string& path) {
    // Depth first, parent before children. The result points into `objects`, so the parsed dump
    // must outlive it. Each dumped object must have "path" and "children", even when it has no
    // children, because indexing a const Json with a missing key is undefined.
    for (const Json& o : objects) {
        if (o["path"] == path) return &o;
        if (const Json* hit = findDumped(o["children"], path)) return hit;
    }
    return nullptr;
}

TEST(StateDumpTest, DescribesEveryLiveObjectAndItsComponents) {
    autotest::AutomationScene scene;
    scene.game->object().transform().setLocalEulerAngles({0, 0, 30});
    scene.tiles[1]->transform().setLocalScale({2, 3, 1});
    scene.button->setEnabled(false);
    // Two steps are what the frame number 2 and the time 2/60 below rest on; adding one here
    // changes both.
    scene.engine.step();
    scene.engine.step();
    const Json d = parsedDump(scene.engine);

    EXPECT_EQ(d["frame"], 2);
    // The time is compared with a tolerance because it is a sum of steps of 1/60, which has no
    // exact binary form.
    EXPECT_NEAR(d["time"].get<double>(), 2.0 / 60, 1e-6);
    EXPECT_EQ(d["scene"], "");
    std::vector<std::string> roots;
    for (const Json& o : d["objects"]) roots.push_back(o["path"]);
    // The whole list is compared, which fixes the order of the roots and also shows that Keeper is
    // absent from it: objects of the kept scene are listed under "kept".
    EXPECT_EQ(roots, (std::vector<std::string>{"Main Camera", "Canvas", "Board", "Game"}));
    ASSERT_EQ(d["kept"].size(), 1u);
    EXPECT_EQ(d["kept"][0]["children"][0]["path"], "Keeper/Child");

    // The inactive panel is dumped together with its children, marked by its active flag instead
    // of being left out.
    const Json* panel = findDumped(d["objects"], "Canvas/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ((*panel)["active"], false);
    EXPECT_EQ((*panel)["children"][0]["name"], "Label");

    const Json* tile = findDumped(d["objects"], "Board/Tile(Clone)[1]");
    ASSERT_TRUE(tile);
    EXPECT_EQ((*tile)["name"], "Tile(Clone)");
    EXPECT_EQ((*tile)["active"], true);
    // A braced list of plain numbers makes a JSON array, so this is [1, 0, 0].
    EXPECT_EQ((*tile)["position"], Json({1.0, 0.0, 0.0}));
    EXPECT_EQ((*tile)["scale"], Json({2.0, 3.0, 1.0}));
    EXPECT_EQ((*tile)["components"][0]["class"], "AutoHolder");
    EXPECT_EQ((*tile)["components"][0]["fields"]["count"], 1);

    const Json* game = findDumped(d["objects"], "Game");
    ASSERT_TRUE(game);
    // The rotation appears both as an angle in degrees and as a quaternion. A quaternion holds
    // half the angle, so 30 degrees about z gives z = sin 15 = 0.2588 and w = cos 15 = 0.9659.
    EXPECT_NEAR((*game)["angleZ"].get<double>(), 30, 1e-4);
    EXPECT_NEAR((*game)["rotation"]["z"].get<double>(), std::sin(glm::radians(15.0)), 1e-6);
    EXPECT_NEAR((*game)["rotation"]["w"].get<double>(), std::cos(glm::radians(15.0)), 1e-6);
    const Json& holder = (*game)["components"][0];
    EXPECT_EQ(holder["class"], "DerivedHolder");
    EXPECT_EQ(holder["enabled"], true);
    const Json& f = holder["fields"];
    EXPECT_EQ(f["count"], 7);
    EXPECT_EQ(f["bonus"], 5);
    EXPECT_EQ(f["secret"], 42);  // private fields are described too
    // 0.25 is exact in binary and can be compared directly, unlike the angles, which get a
    // tolerance.
    EXPECT_EQ(f["ratio"], 0.25);
    EXPECT_EQ(f["flag"], true);
    EXPECT_EQ(f["label"], "hi");
    EXPECT_EQ(f["mode"], "Busy");
    EXPECT_EQ(f["offset"], Json({1.0, 2.0, 3.0}));
    // The rotation field is written as angles in degrees, and index 2 is the one about z.
    EXPECT_NEAR(f["turn"][2].get<double>(), 90, 1e-4);
    EXPECT_EQ(f["numbers"], Json({4, 5, 6}));
    EXPECT_EQ(f["tiles"],
              Json({"Board/Tile(Clone)[0]", "Board/Tile(Clone)[1]", "Board/Tile(Clone)[2]"}));
    // A reference to a component ends in "#" and its class; a reference to an object, like the
    // next one, is the bare path.
    EXPECT_EQ(f["next"], "Board/Tile(Clone)[1]#AutoHolder");
    EXPECT_EQ(f["target"], "Board");

    const Json* btn = findDumped(d["objects"], "Canvas/Btn");
    ASSERT_TRUE(btn);
    // Components are read by position here, so the order in which the scene adds them to Btn
    // matters: the coloured graphic is at 1 and the button at 2.
    const Json& button = (*btn)["components"][2];
    EXPECT_EQ(button["class"], "Button");
    EXPECT_EQ(button["enabled"], false);
    // Unset members are still written: an empty reference as null and an empty list as [].
    EXPECT_TRUE(button["fields"]["targetGraphic"].is_null());
    EXPECT_EQ(button["fields"]["onClick"], Json::array());
    EXPECT_EQ((*btn)["components"][1]["fields"]["color"], Json({1.0, 1.0, 1.0, 1.0}));

    // A destroyed target reads as null.
    scene.engine.destroy(*scene.tiles[1]);
    scene.engine.step();
    // A parsed dump is a snapshot, so the change needs a new one; `d` still describes the scene
    // before the tile was destroyed.
    const Json after = parsedDump(scene.engine);
    const Json* game2 = findDumped(after["objects"], "Game");
    ASSERT_TRUE(game2);
    EXPECT_TRUE((*game2)["components"][0]["fields"]["next"].is_null());
    // The middle slot stays in the array as null, so the third tile's reference is still at index
    // 2 although its path is now "[1]".
    EXPECT_EQ((*game2)["components"][0]["fields"]["tiles"][1], nullptr);
    EXPECT_TRUE(findDumped(after["objects"], "Board/Tile(Clone)[1]"));  // the third one now
    EXPECT_FALSE(findDumped(after["objects"], "Board/Tile(Clone)[2]"));
}

TEST(StateDumpTest, GivesOnScreenRectsAndTheScreensStatics) {
    autotest::AutomationScene scene;
    // Tile 0: a 1 x 1 unit sprite at the origin; 192 pixels a unit (half height 5 units).
    engine::ImageData pixels;
    pixels.width = pixels.height = 100;
    // Four bytes for each of the 100 x 100 pixels, all 255, make an opaque white image.
    pixels.rgba.assign(100 * 100 * 4, 255);
    scene.tiles[0]->addComponent<SpriteRenderer>().sprite =
        Sprite::whole(std::make_shared<Texture>(std::move(pixels)));
    // The button inside a 150-high viewport that cuts off its upper half.
    Object& view = scene.engine.createObject("View", scene.canvasObject);
    auto& vrt = view.addComponent<RectTransform>();
    // With anchors and pivot all at the lower left corner, the anchored position is simply the
    // distance of the view's lower left corner from that of the canvas.
    vrt.anchorMin = vrt.anchorMax = vrt.pivot = {0, 0};
    // The view covers 1600 to 1750 counted from the bottom. Counted down from the top of the
    // 1920-high screen, it starts at 1920 - 1750 = 170.
    vrt.anchoredPosition = {0, 1600};
    vrt.sizeDelta = {1080, 150};
    view.addComponent<ScrollRect>().vertical = false;
    scene.btn->setParent(&view);
    // Set after the change of parent, because the position is relative to the view: 1600 + 100
    // puts the lower edge at 1700. The view ends at 1750, so only 50 of the button's 100 units of
    // height remain visible.
    scene.btn->getComponent<RectTransform>()->anchoredPosition = {100, 100};  // 1700..1800
    // The order is left, top, right, bottom: 80 is taken off the top and 20 off the bottom, which
    // leaves the height of 1820 checked below.
    scene.ui->setSafeAreaInsets({0, 80, 0, 20});
    scene.engine.step();
    const Json d = parsedDump(scene.engine);

    // Gives a null Json both for an object that is not in the dump and for one without a screen
    // rectangle. The pointer is tested first because findDumped returns nullptr on a miss.
    auto rectOf = [&](const std::string& path) {
        const Json* o = findDumped(d["objects"], path);
        return o && o->contains("screenRect") ? (*o)["screenRect"] : Json();
    };
    // Left, top, width and height of the visible part only: the clipped height is 50, and the top
    // is the view's own edge at 170.
    EXPECT_EQ(rectOf("Canvas/View/Btn"), Json::parse("[100, 170, 200, 50]"));  // y down
    EXPECT_EQ(rectOf("Canvas/View"), Json::parse("[0, 170, 1080, 150]"));
    EXPECT_EQ(rectOf("Canvas/Panel"), Json::parse("[0, 0, 1080, 1920]"));  // inactive too
    // The origin falls on the screen's centre, (540, 960). Half of the 192-pixel sprite is 96, so
    // the corner is at 540 - 96 = 444 and 960 - 96 = 864.
    EXPECT_EQ(rectOf("Board/Tile(Clone)[0]"), Json::parse("[444, 864, 192, 192]"));
    EXPECT_TRUE(rectOf("Board").is_null());
    const Json* tile = findDumped(d["objects"], "Board/Tile(Clone)[0]");
    ASSERT_NE(tile, nullptr);
    // The rectangle is given for the drawing component as well as for its object. The sprite
    // renderer was added after the tile's AutoHolder, hence index 1.
    EXPECT_EQ((*tile)["components"][1]["screenRect"], Json::parse("[444, 864, 192, 192]"));

    const Json& statics = d["statics"];
    EXPECT_EQ(statics["Screen"]["size"], Json::parse("[1080, 1920]"));
    EXPECT_EQ(statics["SafeArea"]["insets"], Json::parse("[0, 80, 0, 20]"));
    EXPECT_EQ(statics["SafeArea"]["rect"], Json::parse("[0, 80, 1080, 1820]"));
    // Without a banner the rectangle has no size and sits at the bottom edge, y = 1920.
    EXPECT_EQ(statics["Banner"]["rect"], Json::parse("[0, 1920, 0, 0]"));  // no ads SDK
}

TEST(StateDumpTest, StaticsComeFromTheirRegistrations) {
    Engine e;
    // The inner pair starts with a string, so nlohmann::json builds the object {"answer": 42} and
    // not an array.
    registerDumpStatics("Zeta", [] { return Json{{"answer", 42}}; });
    registerDumpStatics("Alpha", [] { return Json("first"); });
    // The return type must be written out: the body only throws, so it would otherwise be deduced
    // as void.
    registerDumpStatics("Broken", []() -> Json { throw std::runtime_error("no data"); });
    const Json d = parsedDump(e);
    EXPECT_EQ(d["statics"]["Zeta"]["answer"], 42);
    EXPECT_EQ(d["statics"]["Alpha"], "first");
    // An exception in one callback turns into text in that entry's place and does not stop the
    // rest of the dump.
    EXPECT_EQ(d["statics"]["Broken"], "failed: no data");

    registerDumpStatics("Zeta", [] { return Json(1); });  // replaces
    unregisterDumpStatics("Alpha");
    registerDumpStatics("Broken", nullptr);  // removes
    const Json again = parsedDump(e);
    // The entire "statics" object is compared, so this also fails if a removed entry, or one
    // registered by another test, is still there.
    EXPECT_EQ(again["statics"], Json({{"Zeta", 1}}));
    // Registrations are not tied to an Engine, so this entry would outlive `e` and show up in the
    // dumps of later tests in the same process.
    unregisterDumpStatics("Zeta");
}

// Authored JSON with references written as scene files do ({ "ref": X }) in the dump's form (X).
Json asDumped(const Json& authored) {
    // For example { "ref": "Canvas/Btn" } becomes "Canvas/Btn". Objects without "ref", such as the
    // entries of onClick, pass through unchanged.
    if (authored.is_object() && authored.contains("ref")) return authored["ref"];
    if (authored.is_array()) {
        Json out = Json::array();
        // Recursing into each element handles lists that mix references and null, like the
        // authored tiles.
        for (const Json& e : authored) out.push_back(asDumped(e));
        return out;
    }
    return authored;
}

bool sameJson(const Json& a, const Json& b) {
    // Authored numbers are doubles, while a value held as a float comes back slightly off: 0.1
    // returns as about 0.1000000015. The tolerance absorbs that, and also lets 37 match 37.0.
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-6;
    if (a.is_array() && b.is_array()) {
        // Checked before the loop, which indexes both arrays with the same counter.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i])) return false;
        return true;
    }
    // Everything else must match exactly, including any numbers inside nested objects, which do
    // not get the tolerance.
    return a == b;
}

// Every value `authored` gives an object, its components and its children shows in `dumped`.
void expectAuthoredValues(const Json& authored, const Json& dumped) {
    // The comparison runs one way: keys missing from the authored JSON are not checked, so
    // defaults in the dump are ignored. The path is added to each message because the function
    // calls itself for children.
    const std::string where = dumped["path"];
    if (authored.contains("position")) {
        EXPECT_TRUE(sameJson(authored["position"], dumped["position"])) << where;
    }
    if (authored.contains("scale")) {
        EXPECT_TRUE(sameJson(authored["scale"], dumped["scale"])) << where;
    }
    if (authored.contains("rotation")) {
        // Only the angle about z is compared, so authored angles about x or y would go unnoticed.
        EXPECT_NEAR(authored["rotation"][2].get<double>(), dumped["angleZ"].get<double>(), 1e-4)
            << where;
    }
    if (authored.contains("active")) {
        EXPECT_EQ(authored["active"], dumped["active"]) << where;
    }
    // An absent key counts as an empty list, so an object authored without components must be
    // dumped without any. Binding to a const reference keeps the returned temporary alive.
    const Json& comps = authored.value("components", Json::array());
    // The loop pairs components by position, so the counts must agree first. A failing ASSERT
    // leaves only this call; the caller goes on with the next object.
    ASSERT_EQ(comps.size(), dumped["components"].size()) << where;
    for (size_t i = 0; i < comps.size(); ++i) {
        const Json& fields = dumped["components"][i]["fields"];
        EXPECT_EQ(comps[i]["type"], dumped["components"][i]["class"]) << where;
        for (auto it = comps[i].begin(); it != comps[i].end(); ++it) {
            // The type was already compared with the dumped "class" and is not a field.
            if (it.key() == "type") continue;
            // The enabled flag is dumped beside "fields", not inside it, so it needs its own
            // comparison.
            if (it.key() == "enabled") {
                EXPECT_EQ(*it, dumped["components"][i]["enabled"]) << where;
                continue;
            }
            // Asserted because reading a missing key from a const Json is undefined. This is where
            // a field that can be authored but is not dumped shows up.
            ASSERT_TRUE(fields.contains(it.key())) << where << " " << it.key();
            EXPECT_TRUE(sameJson(asDumped(*it), fields[it.key()]))
                << where << " " << it.key() << ": authored " << it->dump() << ", dumped "
                << fields[it.key()].dump();
        }
    }
    const Json& children = authored.value("children", Json::array());
    ASSERT_EQ(children.size(), dumped["children"].size()) << where;
    // Children are matched by position too, so the dump has to keep the authored order.
    for (size_t i = 0; i < children.size(); ++i)
        expectAuthoredValues(children[i], dumped["children"][i]);
}

TEST(StateDumpTest, AuthoredSceneValuesComeBackUnchanged) {
    // The scene file names its components as strings, so each type used in the JSON below is
    // registered before the scene is built.
    auto& registry = TypeRegistry::shared();
    registry.add<Camera>();
    registry.add<Canvas>();
    registry.add<RectTransform>();
    registry.add<Image>();
    registry.add<Text>();
    registry.add<Button>();
    registry.add<GridLayout>();
    registry.add<BoxCollider2D>();
    registry.add<ScriptProbe>();
    registry.add<autotest::AutoHolder>();

    // The button refers to "Probe#ScriptProbe", an object that comes later in the file, so the
    // reference can be resolved only once that object exists. The AutoHolder's "next" points back
    // at itself, and its tiles mix a reference with null; both must come back in the same form.
    const Json file = Json::parse(R"({ "objects": [
      { "name": "Main Camera", "position": [0, 0.5, -10], "rotation": [0, 0, 30],
        "scale": [2, 1, 1],
        "components": [ { "type": "Camera", "orthographicSize": 2.4,
                          "backgroundColor": [0.1, 0.2, 0.3, 1], "fitWidth": 2.2 } ] },
      { "name": "Canvas",
        "components": [ { "type": "Canvas", "referenceResolution": [540, 960],
                          "matchWidthOrHeight": 0.5, "sortingOrder": 3 } ],
        "children": [
          { "name": "Btn", "active": false, "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "sizeDelta": [100, 80], "anchoredPosition": [10, -20] },
              { "type": "Image", "color": [1, 0, 0, 0.5], "raycastTarget": false,
                "preserveAspect": true },
              { "type": "Button", "interactable": false, "enabled": false,
                "targetGraphic": { "ref": "Canvas/Btn#Image" },
                "onClick": [ { "target": "Probe#ScriptProbe", "call": "Ping" } ] } ] },
          { "name": "Grid", "components": [
              { "type": "RectTransform" },
              { "type": "GridLayout", "cellSize": [50, 60], "spacing": [2, 3],
                "constraint": "FixedColumnCount", "constraintCount": 3,
                "childAlignment": "MiddleCenter" } ] },
          { "name": "Label", "components": [
              { "type": "Text", "text": "Hi there", "fontSize": 37, "alignment": "LowerRight",
                "color": [0, 0, 1, 1] } ] } ] },
      { "name": "Probe", "components": [
          { "type": "ScriptProbe", "reportHits": true, "pings": 4 },
          { "type": "BoxCollider2D", "size": [2, 3], "offset": [0.5, -0.5] },
          { "type": "AutoHolder", "count": -3, "ratio": 0.1, "label": "x y", "mode": "Busy",
            "offset": [4, 5, 6], "turn": [0, 0, 45], "numbers": [1, 2],
            "tiles": [ { "ref": "Canvas/Btn" }, null ], "next": { "ref": "Probe#AutoHolder" },
            "target": { "ref": "Canvas/Grid" } } ] } ] })");
    // Kept in a named variable because the span passed to buildSceneFile only views these bytes.
    const std::string text = file.dump();
    Engine e;
    Scene built("RoundTrip", &e, false);
    std::string error;
    // Capturing starts before the build so that errors logged while building are seen.
    LogCapture log;
    ASSERT_TRUE(
        buildSceneFile(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                       "scenes/RoundTrip.json", built, nullptr, error))
        << error;
    // Building may succeed and still log errors, so the log is checked separately. The first text
    // is read only when the check fails, which is when the list has at least one.
    ASSERT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error)[0];
    ASSERT_EQ(built.roots().size(), 3u);
    // The scene is dumped straight after building, with no step in between, so the values compared
    // are those the file set.
    for (size_t i = 0; i < 3; ++i)
        expectAuthoredValues(file["objects"][i], Json::parse(dumpObject(*built.roots()[i]).dump()));
}

TEST(StateDumpTest, WritesTheFileOrSaysWhyNot) {
    autotest::AutomationScene scene;
    test_support::TempFolder dir("pt-dump");
    ASSERT_FALSE(dir.root().empty());
    // The folder "sub" is not created here, so writing the dump has to create it.
    const std::filesystem::path file = dir.root() / "sub" / "state.json";
    ASSERT_TRUE(writeStateDump(scene.engine, file));
    std::ifstream in(file);
    // The last argument turns exceptions off: bad JSON gives a discarded value, which the next
    // line turns into an ordinary test failure.
    const Json d = Json::parse(in, nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["objects"].size(), 4u);

    // The failure below is expected, so its message is kept off the test output; the capture still
    // receives it. Output is switched back on right after the call, since the setting would
    // otherwise carry over to later tests.
    log::setStderr(false);
    LogCapture log;
    // No folder can be created under /proc on Linux, so this path fails even for a privileged
    // user. The result must be false and the log must name the path.
    EXPECT_FALSE(writeStateDump(scene.engine, "/proc/nope/state.json"));
    log::setStderr(true);
    EXPECT_TRUE(log.contains("/proc/nope"));
}

}  // namespace
