// Every scene laid out for the screen it has: the menu, the showcase and the puzzle scenes at
// phone, tablet and desktop shapes in both orientations (and a phone with a notch), read back as
// the player sees them, in window pixels:
//   - every button and thumbnail lies inside the window and the safe area and above the
//     advert banner's band, from the first frame (before the banner has arrived);
//   - no two of them overlap, nor a free-standing label (title, moves and time);
//   - no text runs out of its box;
//   - every button is at least 8 % of the window's shorter side high;
//   - every thumbnail can be brought into view by scrolling its scroll view;
//   - nothing moves when the banner arrives, a few seconds after the start;
//   - the board's field is centred in the room between the top bar and the banner (within a
//     pixel), the whole board lies in that room, and the hint covers exactly the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/ads/simulated_ads_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/sdl/sdl_render_device.h"
#include "engine/sdl/sdl_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_wrap.h"
#include "engine/ui/ui_system.h"
#include "src/ads/admob_ads.h"
#include "src/audio/audio_settings.h"
#include "src/game/board_layout.h"
#include "src/game/game_with_tiles.h"
#include "src/menu/puzzle_selection.h"
#include "tests/support/headless_runtime.h"

namespace {

using engine::UIRect;

struct Shape {
    glm::ivec2 size;
    float topInset = 0;  // window pixels kept free at the top (a notch)
};

struct SceneCase {
    const char* scene;
    int difficulty;  // -1: no selection (the menu)
};

struct LayoutCase {
    SceneCase scene;
    Shape shape;
};

// Prints the corner and then the size, not two corners, for the failure messages.
std::string Describe(const UIRect& r) {
    std::ostringstream s;
    s << "[" << r.min.x << ", " << r.min.y << ", " << r.size.x << ", " << r.size.y << "]";
    return s.str();
}

bool Inside(const UIRect& inner, const UIRect& outer, float slack = 0.5f) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max().x <= outer.max().x + slack && inner.max().y <= outer.max().y + slack;
}

// Overlap of more than a hair (rects that share an edge do not overlap).
bool Overlap(const UIRect& a, const UIRect& b) {
    // The common width is negative when the rects lie apart and 0 when they touch: spans 0..100
    // and 100..200 give 100 - 100 = 0. Both width and height must exceed half a pixel to count.
    const float w = std::min(a.max().x, b.max().x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max().y, b.max().y) - std::max(a.min.y, b.min.y);
    return w > 0.5f && h > 0.5f;
}

// The parameter names the scene and the screen. Load() starts the runtime and runs one frame; the
// checks then read the laid-out rects back from it. BannerArrivalTest reuses the same helpers.
class SceneLayoutTest : public testing::TestWithParam<LayoutCase> {
protected:
    // BannerArrivalTest inherits this, so in a run of both suites it is called once for each, and
    // both registrations have to bear being repeated.
    static void SetUpTestSuite() {
        engine::registerEngineTypes(engine::TypeRegistry::shared());
        registerGameTypes();
    }
    void SetUp() override { Reset(); }
    void TearDown() override {
        // The runtime goes before the reset, so whatever the scene writes to the shared state
        // while it is torn down is cleared too.
        runtime.reset();
        Reset();
    }
    // The puzzle selection, the preferences and the audio settings are static and outlive the
    // runtime; without this, one case would start with what the previous one left.
    static void Reset() {
        PuzzleSelection::ResetForTests();
        engine::Preferences::shared().close();
        Audio::Settings::ResetForTests();
    }

    // The selection, the random seed and the insets are all set before the scene loads, so that
    // its very first layout already sees them. An ASSERT here leaves only this method, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    void Load(const LayoutCase& c) {
        if (c.scene.difficulty >= 0) {
            // The difficulty is an index into these sizes: 1 picks 3 x 3 and 4 picks 6 x 6. Name()
            // repeats the list, so the two must be changed together.
            PuzzleSelection::selectedTheme = {"Portraits",
                                              {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}};
            PuzzleSelection::selectedPictureName = "0";
            PuzzleSelection::difficulty = c.scene.difficulty;
        }
        // A fixed seed gives the same random choices in every run, so a failing case can be
        // repeated.
        engine::random::seed(5);
        std::string error;
        runtime = test_support::StartHeadless(c.shape.size, error, PT_ASSETS_DIR);
        ASSERT_TRUE(runtime) << error;
        runtime->ui().setSafeAreaInsets({0, c.shape.topInset, 0, 0});
        ASSERT_TRUE(engine().loadSceneNow(c.scene.scene));
        // One step lays the scene out. The checks that follow therefore see the first frame.
        engine().step();
    }

    engine::Engine& engine() { return runtime->engine(); }
    engine::UISystem& ui() { return runtime->ui(); }

    // Where content may go: the safe area above the banner's band (pixels, y up).
    UIRect Room() const {
        // The lower edge is raised and the height cut by the same amount, so the upper edge stays
        // put: a safe area from 0 to 960 with a band 100 px high becomes 100 to 960. A band that
        // ends at or below the safe area changes nothing.
        UIRect safe = runtime->ui().safeAreaRect();
        const float bannerTop = runtime->ui().bannerRect().max().y;
        if (bannerTop > safe.min.y) {
            safe.size.y -= bannerTop - safe.min.y;
            safe.min.y = bannerTop;
        }
        return safe;
    }

    template <class F>
    void ForEachActive(F&& f) {
        engine().forEachObject([&](engine::Object& o) {
            if (o.activeInHierarchy()) f(o);
        });
    }

    // The search starts at the parent, so an object with a ScrollRect of its own is not taken to
    // be inside itself. Disabled scroll views are passed over; null means the object does not
    // scroll.
    static engine::ScrollRect* ScrollViewAbove(const engine::Object& o) {
        for (const engine::Object* p = o.parent(); p; p = p->parent())
            if (auto* s = p->getComponent<engine::ScrollRect>(); s && s->enabled()) return s;
        return nullptr;
    }

    // The whole rect, whether or not a scroll view hides part of it; empty when the object has no
    // RectTransform.
    UIRect FullRect(const engine::Object& o) const {
        const auto* rt = o.getComponent<engine::RectTransform>();
        return rt ? rt->screenRect() : UIRect{};
    }
    // The part that shows at present. Comparing it with FullRect() tells whether an element is cut
    // off.
    UIRect VisibleRect(const engine::Object& o) const {
        UIRect r;
        EXPECT_TRUE(runtime->ui().visibleScreenRect(o, r)) << o.path();
        return r;
    }

    // The label's lines at the size it is drawn, against its box.
    void ExpectTextFits(const engine::Text& text) {
        if (text.text.empty() || text.fontSize <= 0) return;
        const engine::Canvas* canvas = engine::canvasOf(text.object());
        ASSERT_NE(canvas, nullptr);
        // A label without a font of its own is measured with the UI's default font.
        const std::shared_ptr<engine::Font>& font = text.font ? text.font : ui().defaultFont();
        ASSERT_NE(font, nullptr);
        const float scale = canvas->scaleFactor();
        // The font size is in canvas units and the device font in whole pixels: 45 units at a
        // scale of 0.5 are 22.5 and round to 23. A tiny scale still gives 1 pixel.
        const int pixels = std::max(1, static_cast<int>(std::round(text.fontSize * scale)));
        engine::DeviceFont* device = font->deviceFont(runtime->device(), pixels);
        ASSERT_NE(device, nullptr);
        const UIRect box = FullRect(text.object());
        // Rounded down, so the lines are wrapped to a width that does not exceed the box: 149.7 px
        // allows 149.
        const int wrap = static_cast<int>(std::floor(box.size.x));
        const std::vector<std::string> lines = engine::wrapText(*device, text.text, wrap);
        for (const std::string& line : lines)
            EXPECT_LE(device->measure(line).x, box.size.x + 1.0f)
                << "\"" << line << "\" is wider than " << text.object().path() << " "
                << Describe(box);
        // Three lines of 20 px need 60 px and just pass in a box 59 px high, thanks to the pixel
        // of slack.
        EXPECT_LE(static_cast<float>(device->lineHeight()) * lines.size(), box.size.y + 1.0f)
            << "\"" << text.text << "\" is taller than " << text.object().path() << " "
            << Describe(box);
    }

    void CheckUi();
    void CheckBoard();

    std::unique_ptr<engine::SdlRuntime> runtime;
};

// Collects the buttons and free-standing labels in one pass and checks each against the room, then
// checks them in pairs. Scrolling comes last, because it moves elements and would spoil the rects
// collected before it.
void SceneLayoutTest::CheckUi() {
    const glm::ivec2 size = GetParam().shape.size;
    const UIRect room = Room();
    // On a 540 x 960 screen this is 0.08 * 540 = 43.2 px; landscape uses the height instead.
    const float minButton = 0.08f * static_cast<float>(std::min(size.x, size.y));

    struct Box {
        std::string path;
        UIRect rect;  // visible now
    };
    std::vector<Box> boxes;
    // Plain pointers to objects the engine owns, good only while this scene stays loaded.
    std::vector<engine::Object*> scrolled;
    int texts = 0;
    ForEachActive([&](engine::Object& o) {
        if (auto* t = o.getComponent<engine::Text>(); t && t->enabled()) {
            ExpectTextFits(*t);
            ++texts;
        }
        const auto* button = o.getComponent<engine::Button>();
        // A text directly under a button is its caption and lies on it by design, so it must not
        // enter the overlap check as a box of its own.
        const bool label = o.getComponent<engine::Text>() && o.parent() &&
                           !o.parent()->getComponent<engine::Button>() &&
                           !o.getComponent<engine::Button>();
        if (!(button && button->enabled()) && !label) return;
        if (button) {
            // Takes the full rect, since a button half scrolled out of view would otherwise look
            // too low.
            EXPECT_GE(FullRect(o).size.y, minButton - 0.5f)
                << o.path() << " is lower than 8 % of the short side";
        }
        // Noted before the test for an empty rect below, so that elements now out of view still
        // get their turn at being scrolled to.
        if (ScrollViewAbove(o)) scrolled.push_back(&o);
        const UIRect r = VisibleRect(o);
        if (r.size.x <= 0 || r.size.y <= 0) return;  // scrolled out of view for now
        EXPECT_TRUE(Inside(r, room))
            << o.path() << " " << Describe(r) << " leaves the room " << Describe(room);
        boxes.push_back({o.path(), r});
    });
    // Minimum counts, so that a scene that loads nearly empty does not pass for want of anything
    // to check.
    EXPECT_GE(boxes.size(), 2u);
    EXPECT_GE(texts, 3);
    if (std::string(GetParam().scene.scene) == "Menu") {
        size_t pictures = 0;
        // The expected number comes from the image files themselves, so adding a picture needs no
        // change here. The comparison takes every button or free label inside a scroll view for a
        // thumbnail; any other one placed there would upset the count.
        for (const auto& f : std::filesystem::directory_iterator(
                 std::filesystem::path(PT_ASSETS_DIR) / "resources/Portraits/Thumbnails"))
            pictures += f.path().extension() == ".png";
        EXPECT_GT(pictures, 0u);
        EXPECT_EQ(scrolled.size(), pictures) << "every thumbnail, in its scroll view";
    }
    // j starts after i, so each pair is compared once and no box with itself.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i].rect, boxes[j].rect))
                << boxes[i].path << " " << Describe(boxes[i].rect) << " overlaps " << boxes[j].path
                << " " << Describe(boxes[j].rect);

    // Every scrolled element can be brought wholly into view, and then lies in the room.
    for (engine::Object* o : scrolled) {
        engine::ScrollRect* view = ScrollViewAbove(*o);
        // Movement left over from before could carry the content on during the step below.
        view->stopMovement();
        view->scrollToShow(*o);
        engine().step();
        // Equal sizes mean nothing is cut off: a thumbnail 100 px high with only 60 px showing
        // fails.
        const UIRect full = FullRect(*o), seen = VisibleRect(*o);
        EXPECT_NEAR(seen.size.x, full.size.x, 1.0f) << o->path() << " cannot be scrolled into view";
        EXPECT_NEAR(seen.size.y, full.size.y, 1.0f) << o->path() << " cannot be scrolled into view";
        EXPECT_TRUE(Inside(seen, room)) << o->path() << " " << Describe(seen) << " leaves the room "
                                        << Describe(room) << " when scrolled to";
    }
}

// Works out the area left for the board from the UI, projects the field into window pixels through
// the camera, and compares the two. Only for scenes with a board on the main camera.
void SceneLayoutTest::CheckBoard() {
    engine::Object* cameraObject = engine().find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* board = cameraObject->getComponent<Games::GameWithTiles>();
    auto* camera = cameraObject->getComponent<engine::Camera>();
    ASSERT_TRUE(board && camera);

    // The free area: the room below the lowest thing of the top bar.
    UIRect free = Room();
    ForEachActive([&](engine::Object& o) {
        const bool bar =
            o.getComponent<engine::Button>() || (o.getComponent<engine::Text>() && o.parent() &&
                                                 !o.parent()->getComponent<engine::Button>());
        // The hint image lies over the field; counted as part of the bar, it would cut the free
        // area down to what is below it.
        if (!bar || &o == &board->imgHint->object()) return;
        const UIRect r = VisibleRect(o);
        // With y up, min.y is an element's lower edge. In a room from 100 to 960, a bar reaching
        // down to 880 leaves a height of 780, and the lowest element decides.
        if (r.size.y > 0) free.size.y = std::min(free.size.y, r.min.y - free.min.y);
    });
    ASSERT_GT(free.size.y, 0);

    const auto screen = [&](glm::vec3 w) {
        const glm::vec3 s = camera->worldToScreenPoint(w);
        return glm::vec2(s.x, s.y);
    };
    // fieldPivotPos is the middle of the field, so half the size either way gives its lower left
    // and upper right corners.
    const glm::vec3 half(board->fieldSize * 0.5f, 0.0f);
    const glm::vec2 lo = screen(board->fieldPivotPos - half),
                    hi = screen(board->fieldPivotPos + half);
    const UIRect field{lo, hi - lo};
    EXPECT_NEAR(field.center().x, free.center().x, 1.0f)
        << "field " << Describe(field) << " in " << Describe(free);
    EXPECT_NEAR(field.center().y, free.center().y, 1.0f)
        << "field " << Describe(field) << " in " << Describe(free);
    // Being centred would not reveal a tiny board: in a free area of 540 x 780 the field has to be
    // more than 270 px wide.
    EXPECT_GT(field.size.x, 0.5f * std::min(free.size.x, free.size.y))
        << "a board that small is not as large as fits";

    // The whole board, spread for play with the tiles' frames, stays in the free area.
    for (const engine::Ref<Games::Tile>& tile : board->Tiles()) {
        // Both sprites of a tile are checked, since the background may reach further out than the
        // picture.
        for (const engine::SpriteRenderer* r : {tile->Bg(), tile->ClippedSprite()}) {
            const engine::Bounds b = r->worldBounds();
            const glm::vec2 a = screen(b.min), c = screen(b.max);
            // Taking the minimum and the absolute difference keeps the size from going negative,
            // whichever way round the two corners land on the screen.
            const UIRect shown{glm::min(a, c), glm::abs(c - a)};
            EXPECT_TRUE(Inside(shown, free, 1.0f))
                << r->object().path() << " " << Describe(shown) << " outside " << Describe(free);
        }
    }

    // The hint covers exactly the field.
    board->ToggleHint();
    // The hint is measured only after a step has laid it out in its new state.
    engine().step();
    const UIRect hint = VisibleRect(board->imgHint->object());
    EXPECT_NEAR(hint.min.x, field.min.x, 1.0f);
    EXPECT_NEAR(hint.min.y, field.min.y, 1.0f);
    EXPECT_NEAR(hint.size.x, field.size.x, 1.0f);
    EXPECT_NEAR(hint.size.y, field.size.y, 1.0f);
    // Toggled a second time to leave the hint as it was found.
    board->ToggleHint();
}

TEST_P(SceneLayoutTest, EverythingFitsTheScreen) {
    const LayoutCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(c));
    ASSERT_NO_FATAL_FAILURE(CheckUi());
    // Menu and Showcase carry a difficulty of -1 and have no board to check.
    if (c.scene.difficulty >= 0) {
        ASSERT_NO_FATAL_FAILURE(CheckBoard());
    }
}

// Where every UI element and the camera's framing are now.
struct Snapshot {
    // Paths and visible rects in the order the engine visits the objects; two snapshots are
    // compared entry by entry.
    std::vector<std::pair<std::string, UIRect>> rects;
    float orthographicSize = 0;
    glm::vec2 lensShift{0, 0};
};

// Compares the layout of the first frame with that after the banner has had time to arrive, using
// the fixture's loading and measuring helpers.
class BannerArrivalTest : public SceneLayoutTest {
protected:
    Snapshot Take() {
        Snapshot s;
        ForEachActive([&](engine::Object& o) {
            if (o.getComponent<engine::RectTransform>())
                s.rects.emplace_back(o.path(), VisibleRect(o));
        });
        if (engine::Object* cam = engine().find("Main Camera"))
            if (auto* c = cam->getComponent<engine::Camera>()) {
                // The board is drawn through the camera, so a change of framing could move it
                // without any UI rect changing.
                s.orthographicSize = c->viewHalfHeight();
                s.lensShift = c->lensShift;
            }
        return s;
    }
};

TEST_P(BannerArrivalTest, NothingMovesWhenTheBannerArrives) {
    const LayoutCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(c));
    const Snapshot before = Take();
    ASSERT_FALSE(before.rects.empty());
    const auto* sdk = engine().subsystem<engine::SimulatedAdsSdk>();
    ASSERT_NE(sdk, nullptr);
    // May be null, so each use below tests it first.
    const AdMobAds* ads = AdMobAds::Instance();
    const bool hasBanner = std::string(c.scene.scene) == "Menu";
    // Waits for at most 480 steps, eight seconds at 60 steps a second, and stops early once the
    // banner shows. Where none appears, the whole wait is run and the layout must still hold.
    for (int i = 0; i < 60 * 8 && !(ads && sdk->isBannerOnScreen(ads->Banner())); ++i)
        engine().step();
    if (hasBanner) {
        ASSERT_TRUE(ads && sdk->isBannerOnScreen(ads->Banner())) << "the banner never arrived";
    }
    const Snapshot after = Take();
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(after.rects.size(), before.rects.size());
    for (size_t i = 0; i < before.rects.size(); ++i) {
        EXPECT_EQ(after.rects[i].first, before.rects[i].first);
        // Compared exactly, with no slack: even a shift of a fraction of a pixel counts as
        // movement.
        EXPECT_EQ(after.rects[i].second, before.rects[i].second)
            << before.rects[i].first << " moved from " << Describe(before.rects[i].second) << " to "
            << Describe(after.rects[i].second);
    }
    EXPECT_EQ(after.orthographicSize, before.orthographicSize);
    EXPECT_EQ(after.lensShift, before.lensShift);
}

// Every scene at every shape: 5 scenes times 14 shapes give 70 cases.
std::vector<LayoutCase> AllCases() {
    // A shape without a second value has no notch. 540 x 960 is listed both with and without one.
    const Shape shapes[] = {{{320, 480}},   {{360, 640}},   {{540, 960}},     {{540, 1170}},
                            {{600, 1400}},  {{768, 1024}},  {{1024, 768}},    {{1280, 720}},
                            {{1920, 1080}}, {{2560, 1600}}, {{540, 960}, 40}, {{800, 600}},
                            {{1000, 1000}}, {{200, 900}}};
    const SceneCase scenes[] = {{"Menu", -1},
                                {"Showcase", -1},
                                {"GameRotateTiles", 1},
                                {"GameRotateTiles", 4},
                                {"GameSwapTiles", 2}};
    std::vector<LayoutCase> out;
    for (const SceneCase& s : scenes)
        for (const Shape& shape : shapes) out.push_back({s, shape});
    return out;
}

// Builds names such as GameRotateTiles_6_540x960. googletest wants them unique within a suite and
// made of letters, digits and underscores only.
std::string Name(const testing::TestParamInfo<LayoutCase>& i) {
    const LayoutCase& c = i.param;
    const int grid[] = {2, 3, 4, 5, 6};
    std::string n = c.scene.scene;
    if (c.scene.difficulty >= 0) n += "_" + std::to_string(grid[c.scene.difficulty]);
    n += "_" + std::to_string(c.shape.size.x) + "x" + std::to_string(c.shape.size.y);
    // Without this suffix the two 540 x 960 shapes would give the same name.
    if (c.shape.topInset > 0) n += "_inset" + std::to_string(static_cast<int>(c.shape.topInset));
    return n;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SceneLayoutTest, testing::ValuesIn(AllCases()), Name);

// A short list rather than AllCases(), with both orientations and one notch; each of these cases
// may run for up to 480 steps.
INSTANTIATE_TEST_SUITE_P(Shapes, BannerArrivalTest,
                         testing::Values(LayoutCase{{"Menu", -1}, {{540, 960}}},
                                         LayoutCase{{"Menu", -1}, {{1280, 720}}},
                                         LayoutCase{{"Menu", -1}, {{540, 1170}, 40}},
                                         LayoutCase{{"GameRotateTiles", 4}, {{540, 960}}},
                                         LayoutCase{{"GameSwapTiles", 2}, {{1024, 768}}},
                                         LayoutCase{{"Showcase", -1}, {{360, 640}}}),
                         Name);

}  // namespace
