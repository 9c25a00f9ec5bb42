// The script driver on a bare engine (Input, UISystem, no window): when each command acts,
// the y flip of script points, clicks on UI elements and scene objects, and how runs end.
#include <gtest/gtest.h>

#include "automation_scene.h"
#include "engine/automation/script_driver.h"
#include "engine/automation/script_probe.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/ui/scroll_rect.h"

namespace autotest {

// Writes down what Input reports in every frame it is updated in.
class InputRecorder : public engine::Component {
    ENGINE_COMPONENT(InputRecorder, engine::Component)
public:
    // A copy of the input state in one frame, kept by value because Input moves on with the next
    // frame. The initializer in update() lists its values in this order, so the two must change
    // together.
    struct Frame {
        std::uint64_t frame;
        std::vector<engine::Touch> touches;
        bool mouseDown, mouseUp, mouseHeld;
        glm::vec2 mouse;
        bool escapeDown, escapeHeld;
        float wheel;
    };
    std::vector<Frame> frames;

    // Finds the entry for an engine frame, or null if the recorder was not updated in it. The
    // pointer leads into `frames`, so a later update can invalidate it; the tests fetch entries
    // only after a run has ended.
    const Frame* at(std::uint64_t frame) const {
        for (const Frame& f : frames)
            if (f.frame == frame) return &f;
        return nullptr;
    }

protected:
    // Needs an Input subsystem on the engine, which AutomationScene adds in its constructor.
    void update() override {
        const engine::Input& in = *engine()->subsystem<engine::Input>();
        frames.push_back({engine()->time().frameCount, in.touches(), in.mouseButtonDown(0),
                          in.mouseButtonUp(0), in.mouseButton(0), in.mousePosition(),
                          in.keyDown(engine::Key::Escape), in.key(engine::Key::Escape),
                          in.axis("Mouse ScrollWheel")});
    }
};
ENGINE_DEFINE_COMPONENT(InputRecorder)
void InputRecorder::describe(engine::ClassBuilder<InputRecorder>&) {}

}  // namespace autotest

namespace {

using namespace engine;
using autotest::InputRecorder;

// Gives each test its own scene and recorder, so engine frames count from 1 in a test's first run.
// A second run in the same test goes on with the same engine: the recorder keeps its earlier
// entries, while the new driver's frame() starts again at 1.
class ScriptDriverTest : public ::testing::Test {
protected:
    ScriptDriverTest() {
        recorder = &scene.engine.createObject("Recorder").addComponent<InputRecorder>();
    }

    // Parses `text` and runs it to its end (at most `maxFrames` frames); returns the driver.
    std::unique_ptr<ScriptDriver> run(const std::string& text, int maxFrames = 300) {
        // "t.play" is the name that failure messages put before the line number, as in "t.play:1:
        // ...".
        ScriptParseResult parsed = parseScriptText(text, "t.play");
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        auto driver = std::make_unique<ScriptDriver>(std::move(parsed.script));
        // The order matters: beforeFrame() hands the script's input to the engine before step()
        // updates the components that read it, and afterFrame() follows once they have run. The
        // frame limit turns a script that never finishes into a failed check instead of a hang.
        for (int i = 0; i < maxFrames && !driver->finished(); ++i) {
            driver->beforeFrame(scene.engine);
            scene.engine.step();
            driver->afterFrame(scene.engine);
        }
        EXPECT_TRUE(driver->finished());
        return driver;
    }

    // The frames in which finger `id` was reported in `phase`, with its position.
    std::vector<std::pair<std::uint64_t, glm::vec2>> phases(int id, TouchPhase phase) const {
        // Entries come out in frame order, as recorded. Taps and clicks use finger 0, so the tests
        // pass 0 to find them.
        std::vector<std::pair<std::uint64_t, glm::vec2>> out;
        for (const auto& f : recorder->frames)
            for (const Touch& t : f.touches)
                if (t.fingerId == id && t.phase == phase) out.emplace_back(f.frame, t.position);
        return out;
    }

    // Holds the engine that the recorder lives in; `recorder` only points to it.
    autotest::AutomationScene scene;
    InputRecorder* recorder = nullptr;
};

using Hits = std::vector<std::pair<std::uint64_t, glm::vec2>>;

// Script points have y down from the top and Input has y up, so on the 1920-high screen y 20
// becomes 1920 - 20 = 1900. The press is seen in frame 1 and the release in frame 2.
TEST_F(ScriptDriverTest, TapFlipsYAndReleasesOnTheNextFrame) {
    auto d = run("tap 10 20\n");
    EXPECT_EQ(d->exitCode(), 0);
    EXPECT_EQ(phases(0, TouchPhase::Began), (Hits{{1, {10, 1900}}}));
    EXPECT_EQ(phases(0, TouchPhase::Ended), (Hits{{2, {10, 1900}}}));
    EXPECT_EQ(d->frame(), 2u);  // the run lasts until the release has been delivered
}

// Each touch command acts in a frame of its own, 1 to 3 here. The flip turns y 0 into 1920 and y
// 1920 into 0.
TEST_F(ScriptDriverTest, TouchesKeepTheirIdsAndPhases) {
    run("touch down 3 0 0\ntouch move 3 10 1920\ntouch cancel 3 10 1920\n");
    EXPECT_EQ(phases(3, TouchPhase::Began), (Hits{{1, {0, 1920}}}));
    EXPECT_EQ(phases(3, TouchPhase::Moved), (Hits{{2, {10, 0}}}));
    EXPECT_EQ(phases(3, TouchPhase::Canceled), (Hits{{3, {10, 0}}}));
}

// `wait 3` lets frames 1 to 3 go by, so the first tap begins in frame 4. Its release falls in
// frame 5, where the second wait already counts.
TEST_F(ScriptDriverTest, WaitsCountFramesAndSecondsOfGameTime) {
    auto d = run("wait 3\ntap 1 1\nwait 0.5s\ntap 2 2\n");
    EXPECT_EQ(d->exitCode(), 0);
    const Hits began = phases(0, TouchPhase::Began);
    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0].first, 4u);
    // 0.5 s at 60 frames a second from the start of frame 5: frames 5..34 go by.
    EXPECT_EQ(began[1].first, 35u);
}

// The five commands take one frame each, so f1 holds the key, f2 to f4 the mouse press, move and
// release, and f5 the wheel. The key is up again by frame 2 without a command for it.
TEST_F(ScriptDriverTest, KeysMouseAndWheel) {
    run("key Escape\nmouse down 5 10\nmouse move 6 10\nmouse up 6 10\nmouse wheel 2\n");
    const auto* f1 = recorder->at(1);
    const auto* f2 = recorder->at(2);
    const auto* f3 = recorder->at(3);
    const auto* f4 = recorder->at(4);
    const auto* f5 = recorder->at(5);
    // at() gives null for a frame that was not recorded, so this must hold before the pointers are
    // used.
    ASSERT_TRUE(f1 && f2 && f3 && f4 && f5);
    EXPECT_TRUE(f1->escapeDown);
    EXPECT_FALSE(f2->escapeHeld);
    EXPECT_TRUE(f2->mouseDown);
    EXPECT_EQ(f2->mouse, glm::vec2(5, 1910));
    EXPECT_TRUE(f3->mouseHeld);
    EXPECT_EQ(f3->mouse, glm::vec2(6, 1910));
    EXPECT_TRUE(f4->mouseUp);
    EXPECT_FLOAT_EQ(f5->wheel, 2);
}

// The press takes frame 1, the four moves frames 2 to 5 and the release frame 6.
TEST_F(ScriptDriverTest, DragPressesMovesInEqualStepsAndReleases) {
    // Tiles 0 and 2 at world x 0 and 2: screen x 540 and 924 (2.8125 world units a half
    // width), y 960.
    auto d = run("drag Board/Tile(Clone)[0] Board/Tile(Clone)[2] 4\nkey Escape\n");
    EXPECT_EQ(d->exitCode(), 0);
    const auto* down = recorder->at(1);
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->mouseDown);
    EXPECT_NEAR(down->mouse.x, 540, 1e-3);
    EXPECT_NEAR(down->mouse.y, 960, 1e-3);
    // The distance is 924 - 540 = 384, so four steps are 96 pixels each. The first move is already
    // one step from the start, and the last lands on the target.
    const float xs[] = {636, 732, 828, 924};
    for (int i = 0; i < 4; ++i) {
        const auto* f = recorder->at(2 + i);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->mouseHeld);
        EXPECT_NEAR(f->mouse.x, xs[i], 1e-3) << "step " << i + 1;
    }
    const auto* up = recorder->at(6);
    ASSERT_TRUE(up);
    EXPECT_TRUE(up->mouseUp);
    EXPECT_NEAR(up->mouse.x, 924, 1e-3);
    EXPECT_TRUE(up->escapeDown);  // the next command runs with the release
}

TEST_F(ScriptDriverTest, ClickAndTapReachAUIButtonBinding) {
    auto& probe = scene.btn->addComponent<ScriptProbe>();
    // The button calls the probe through a binding of a component reference and a method name, so
    // the test covers that lookup as well as the hit on the button.
    scene.button->onClick.push_back({Ref<Component>(&probe), "Ping"});
    // Must exist before the run starts, because the count at the end covers the pings of the whole
    // script.
    LogCapture log;
    // Btn covers x 100..300, y 1700..1800 (y up): its centre is (200, 1750), which a script
    // writes as (200, 170).
    auto d =
        run("click Canvas/Btn\n"
            "expect log probe: ping Btn\n"
            "expect Canvas/Btn#ScriptProbe.pings 1\n"
            "tap 200 170\n"
            "tap 200 1750\n"  // the same point without the flip: no button there
            "wait 2\n"
            "expect @ScriptProbe.pings 2\n");
    EXPECT_EQ(d->exitCode(), 0) << d->failure();
    // The first touch is the click's, at the button's centre.
    EXPECT_EQ(phases(0, TouchPhase::Began)[0].second, glm::vec2(200, 1750));
    // One ping comes from the click and one from `tap 200 170`, which flips to y 1750. The last
    // tap flips to y 170, far below the button, and adds none.
    EXPECT_EQ(log.count("probe: ping Btn"), 2);
}

TEST_F(ScriptDriverTest, ClickInAScrollViewTapsWhatTheViewportShows) {
    // A 400 x 400 viewport at (100, 1000) over a column of four 300-high buttons: Item0
    // shows whole, the top 100 of Item1 shows (its whole rect's centre lies below the
    // viewport, over nothing), Item3 lies wholly below.
    Object& view = scene.engine.createObject("View", scene.canvasObject);
    auto& vrt = view.addComponent<RectTransform>();
    // With anchors and pivot at the canvas's lower left corner, position and size read directly as
    // pixels: x 100..500, y 1000..1400.
    vrt.anchorMin = vrt.anchorMax = vrt.pivot = {0, 0};
    vrt.anchoredPosition = {100, 1000};
    vrt.sizeDelta = {400, 400};
    view.addComponent<ScrollRect>();
    Object& content = scene.engine.createObject("Content", &view);
    auto& crt = content.addComponent<RectTransform>();
    // Stretched across the viewport's width and hung from its top edge, so the 1200-high column
    // runs down from y 1400 to y 200.
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.pivot = {0.5f, 1};
    crt.sizeDelta = {0, 1200};
    std::vector<ScriptProbe*> probes;
    for (int i = 0; i < 4; ++i) {
        Object& item = scene.engine.createObject("Item" + std::to_string(i), &content);
        auto& rt = item.addComponent<RectTransform>();
        // Items hang from the content's top left corner. Item1 starts 300 below y 1400 and covers
        // y 800..1100; Item3 starts 900 below and covers y 200..500.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
        rt.anchoredPosition = {0, -300.0f * static_cast<float>(i)};
        rt.sizeDelta = {400, 300};
        item.addComponent<Image>();
        auto& probe = item.addComponent<ScriptProbe>();
        item.addComponent<Button>().onClick.push_back({Ref<Component>(&probe), "Ping"});
        probes.push_back(&probe);
    }
    auto d = run("click Canvas/View/Content/Item1\nwait 2\n");
    EXPECT_EQ(d->exitCode(), 0) << d->failure();
    EXPECT_EQ(probes[1]->pings, 1);
    // The part of Item1 inside the viewport is x 100..500, y 1000..1100, and its centre is (300,
    // 1050). The centre of the whole rect would be at y 950.
    EXPECT_EQ(phases(0, TouchPhase::Began)[0].second, glm::vec2(300, 1050));

    // The failure is logged as an error, so stderr is off while the expected one is produced, then
    // on again for the rest.
    log::setStderr(false);
    d = run("click Canvas/View/Content/Item3\n");
    log::setStderr(true);
    EXPECT_EQ(d->exitCode(), 1);
    EXPECT_EQ(d->failure(),
              "t.play:1: expected Canvas/View/Content/Item3 to have a place on the screen, "
              "found it wholly scrolled out of the viewport Canvas/View");
    EXPECT_EQ(probes[3]->pings, 0);
}

// Clicks on objects without a RectTransform go to the place where the main camera shows them, and
// the colliders let the physics system report what lies there.
TEST_F(ScriptDriverTest, ClickProjectsSceneObjectsThroughTheMainCamera) {
    scene.engine.addSubsystem(std::make_unique<Physics2D>(scene.engine));
    for (Object* t : scene.tiles) t->addComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    // This probe sits on an object of its own and reports the tiles that are hit, so one counter
    // covers every click of the script.
    scene.engine.createObject("Probe").addComponent<ScriptProbe>().reportHits = true;
    auto d =
        run("click Board/Tile(Clone)[1]\n"
            "expect log probe: hit Board/Tile(Clone)[1]\n"
            "click @DerivedHolder.tiles[2]\n"  // through a reference
            "tap 0 0\n"                        // over no collider
            "wait 2\n"
            "expect log probe: hit Board/Tile(Clone)[2]\n"
            "expect @ScriptProbe.hits 2\n");
    EXPECT_EQ(d->exitCode(), 0) << d->failure();
    const Hits began = phases(0, TouchPhase::Began);
    ASSERT_FALSE(began.empty());
    // Tile 1 is at world x 1, and 1 / 2.8125 of the 540-pixel half width is 192, so it appears at
    // 540 + 192 = 732.
    EXPECT_NEAR(began[0].second.x, 732, 1e-3);
    EXPECT_NEAR(began[0].second.y, 960, 1e-3);
}

// Every script here parses; the failure comes while it runs. Each row checks the exact message,
// which names the script line, what was expected and what was found.
TEST_F(ScriptDriverTest, FailuresEndTheRunWithTheLineAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // The first row finds an empty scene name because the scene is built by hand and none is
    // loaded. The quotes in " Hello" keep the leading space, which is what makes it differ from
    // the label. On Linux no directory can be made under /proc, so the dump cannot be written.
    const Case cases[] = {
        {"wait 2\nexpect scene Game\ntap 1 1", "t.play:2: expected scene \"Game\", found \"\""},
        {"expect log never said",
         "t.play:1: expected a log line containing \"never said\", found none"},
        {"expect no-log script-start",
         "t.play:1: expected no log line containing \"script-start\", "
         "found \"script-start marker\""},
        {"expect @DerivedHolder.count 8", "t.play:1: expected @DerivedHolder.count 8, found 7"},
        {"expect Canvas/Panel/Label \" Hello\"",
         "t.play:1: expected Canvas/Panel/Label \" Hello\", found \"Hello\""},
        {"expect Canvas/Nope 1",
         "t.play:1: expected Canvas/Nope to select something, found no object \"Nope\" under "
         "Canvas"},
        {"expect Canvas/Panel active true",
         "t.play:1: expected Canvas/Panel active true, found active false"},
        {"click Nope",
         "t.play:1: expected Nope to select something, found no object \"Nope\" at the "
         "scene roots"},
        {"click @DerivedHolder.count",
         "t.play:1: expected @DerivedHolder.count to have a place on "
         "the screen, found a value, not an object"},
        {"drag Board Nope",
         "t.play:1: expected Nope to select something, found no object \"Nope\" "
         "at the scene roots"},
        {"screenshot x.png", "t.play:1: expected a render system to take a screenshot, found none"},
        {"dump /proc/nope/state.json",
         "t.play:1: expected the state written to /proc/nope/state.json, found it could not be"},
    };
    for (const Case& c : cases) {
        ScriptParseResult parsed = parseScriptText(c.script, "t.play");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ScriptDriver d(std::move(parsed.script));
        log::setStderr(false);
        // Made anew for each row, so the count below sees this row's error alone. The marker is
        // logged after the capture starts, which gives the no-log row a line to find.
        LogCapture log;
        log::info("script-start marker");
        // Twenty frames are ample, as the longest wait in the table is two.
        for (int i = 0; i < 20 && !d.finished(); ++i) {
            d.beforeFrame(scene.engine);
            scene.engine.step();
            d.afterFrame(scene.engine);
        }
        log::setStderr(true);
        EXPECT_TRUE(d.finished()) << c.script;
        EXPECT_EQ(d.exitCode(), 1) << c.script;
        EXPECT_EQ(d.failure(), c.failure);
        EXPECT_EQ(log.count(c.failure), 1) << "logged once as an error";
    }
    // The line after the failure never ran.
    EXPECT_TRUE(phases(0, TouchPhase::Began).empty());
}

// `quit` ends the run in its first frame and leaves the tap after it unsent. That frame is still
// stepped, so the recorder has one entry with no touches.
TEST_F(ScriptDriverTest, EndsWithZeroAtQuitOrWhenTheScriptRunsOut) {
    auto quit = run("quit\ntap 1 1\n");
    EXPECT_EQ(quit->exitCode(), 0);
    EXPECT_EQ(quit->frame(), 1u);
    EXPECT_TRUE(recorder->frames.size() == 1 && recorder->frames[0].touches.empty());

    // A script with only a remark has no commands, yet its run still takes one frame.
    auto empty = run("# nothing to do\n");
    EXPECT_EQ(empty->exitCode(), 0);
    EXPECT_EQ(empty->frame(), 1u);

    // A wait at the end is served in full before the run finishes.
    auto waiting = run("wait 5\n");
    EXPECT_EQ(waiting->frame(), 5u);
}

// Uses TEST with a plain engine, because the fixture's scene always adds Input. The failure
// already comes from beforeFrame(), so no step is needed to end the run.
TEST(ScriptDriverBareTest, InputCommandsNeedAnInputSubsystem) {
    Engine e;
    e.setFixedStep(1.0 / 60);
    ScriptParseResult parsed = parseScriptText("tap 1 1", "t.play");
    ScriptDriver d(std::move(parsed.script));
    log::setStderr(false);
    d.beforeFrame(e);
    log::setStderr(true);
    EXPECT_TRUE(d.finished());
    EXPECT_EQ(d.exitCode(), 1);
    EXPECT_EQ(d.failure(), "t.play:1: expected an Input subsystem to send input to, found none");
}

}  // namespace
