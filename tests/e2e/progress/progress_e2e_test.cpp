// A player's progress in the real game, played end to end through the engine's input
// injection: moves and time, the win panel and the records, the menu's badges, "Next
// picture", continuing a left game, undo and keyboard play. The solves read the deal from
// the game's state (as the monkey's puzzle driver does), never from a seeded deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/state_dump.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/image_data.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/sdl/sdl_render_device.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/game/board_keyboard.h"
#include "src/game/game_rotate_tiles.h"
#include "src/game/game_swap_tiles.h"
#include "src/game/progress_key.h"
#include "src/game/puzzle_progress.h"
#include "src/game/puzzle_saves.h"
#include "src/game/records_store.h"
#include "src/game/win_panel.h"
#include "src/menu/menu_keyboard.h"
#include "src/menu/picture_order.h"
#include "src/menu/record_badges.h"
#include "tests/monkey/field_access.h"
#include "tests/reliability/game_fixture.h"

namespace {

using monkey::Puzzle;
namespace fs = std::filesystem;

constexpr double kDt = 1.0 / 60;  // the harness's fixed step

void writeFile(const fs::path& file, const std::string& bytes) {
    // Binary mode writes the bytes as given, so a test can later compare the file byte for byte.
    std::ofstream(file, std::ios::binary) << bytes;
}
// A file that cannot be opened gives an empty string, not a failure.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The fixture shared by the tests below. Its accessors search the scene at each call instead of
// keeping pointers, because the tests move between the menu and puzzle scenes. Helpers that use
// ASSERT end only themselves when they fail; the calling test carries on.
class Progress : public reliability::GameFixture {
protected:
    // Visibility is set through a free function, not on the harness, and some tests hide the
    // application. Restoring it here covers a test that stops early or ends while hidden.
    ~Progress() override { engine::app::setVisible(true); }

    Games::PuzzleProgress* progress() {
        engine::Object* o = engine().find("Canvas/Safe/TopBar/Progress");
        return o ? o->getComponent<Games::PuzzleProgress>() : nullptr;
    }
    Games::GameWithTiles* game() {
        // The cast is unchecked and rests on the component name alone; a null result stays null.
        return static_cast<Games::GameWithTiles*>(monkey::findComponent(engine(), "GameWithTiles"));
    }
    Games::WinPanel* panel() {
        engine::Object* o = engine().find("Canvas/Safe/WinPanel");
        return o ? o->getComponent<Games::WinPanel>() : nullptr;
    }
    std::string text(const std::string& path) {
        engine::Object* o = engine().find(path);
        auto* t = o ? o->getComponentInChildren<engine::Text>(true) : nullptr;
        // A missing label gives a text that holds its path, so a failed comparison shows which
        // object was not found.
        return t ? t->text : "<no text at " + path + ">";
    }
    bool active(const std::string& path) {
        engine::Object* o = engine().find(path);
        // A missing object counts as inactive, so EXPECT_FALSE(active(...)) holds for one that
        // does not exist as well as for a hidden one.
        return o && o->activeInHierarchy();
    }
    void tapUI(const std::string& path) {
        engine::Object* o = engine().find(path);
        auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
        ASSERT_NE(rect, nullptr) << path;
        driver->tap(rect->screenRect().center());
    }
    void enter(Puzzle puzzle, glm::ivec2 grid, int thumbnail) {
        std::string error;
        ASSERT_TRUE(driver->enterPuzzle(puzzle, grid, thumbnail, error)) << error;
        ASSERT_NE(progress(), nullptr);
    }
    void solve(Puzzle puzzle) {
        std::string error;
        ASSERT_TRUE(driver->solve(puzzle, error)) << error;
    }
    void waitForPanel() {
        ASSERT_TRUE(driver->runUntil([&] { return panel() && panel()->IsShown(); }, 120))
            << "the win panel did not come";
    }
    // Press and release fall in separate steps, so the game sees the key held for one frame. Ctrl
    // goes down before the key and up after it in the same steps, which keeps the chord together.
    void key(engine::Key k, bool withCtrl = false) {
        engine::Input& input = harness->runtime().input();
        if (withCtrl) input.injectKey(engine::Key::Ctrl, true);
        input.injectKey(k, true);
        harness->step();
        input.injectKey(k, false);
        if (withCtrl) input.injectKey(engine::Key::Ctrl, false);
        harness->step();
    }
    void waitStill() {
        // CanTakeBack tells that the board is at rest, not that a move remains: the Undo tests
        // wait here with a count of 0. A won round ends the wait too, so it can follow a winning
        // move.
        ASSERT_TRUE(
            driver->runUntil([&] { return game()->CanTakeBack() || game()->IsRoundWon(); }, 120));
        driver->frames(1);  // the labels and the undo button follow in the next update
    }
    // Where two dumps first differ (empty when they are equal), numbers within `tolerance`:
    // a piece put at a slot anew may land a float rounding away from where a swap put it.
    static std::string firstDifference(const engine::DumpJson& a, const engine::DumpJson& b,
                                       const std::string& at = "", double tolerance = 1e-5) {
        // Numbers are compared before types, so an integer 1 equals a 1.0. The tolerance is
        // absolute up to 1 and relative above it: 0.5 may differ by 0.00001, 200 by 0.002.
        if (a.is_number() && b.is_number())
            return std::abs(a.get<double>() - b.get<double>()) <=
                           tolerance * std::max(1.0, std::abs(a.get<double>()))
                       ? ""
                       : at + ": " + a.dump() + " became " + b.dump();
        // Equal sizes are also what lets the object branch look up just the keys of `a`: with the
        // same count and none missing, `b` can have no extra key.
        if (a.type() != b.type() || a.size() != b.size())
            return at + ": " + a.dump().substr(0, 200) + " became " + b.dump().substr(0, 200);
        if (a.is_array()) {
            for (size_t i = 0; i < a.size(); ++i)
                if (auto d =
                        firstDifference(a[i], b[i], at + "[" + std::to_string(i) + "]", tolerance);
                    !d.empty())
                    return d;
            return "";
        }
        if (a.is_object()) {
            for (auto it = a.begin(); it != a.end(); ++it) {
                if (!b.contains(it.key())) return at + "." + it.key() + " went";
                if (auto d =
                        firstDifference(it.value(), b[it.key()], at + "." + it.key(), tolerance);
                    !d.empty())
                    return d;
            }
            return "";
        }
        // Strings, booleans and nulls end here and must match exactly.
        return a == b ? "" : at + ": " + a.dump() + " became " + b.dump();
    }
    // PT_PROGRESS_SHOTS=DIR keeps a capture of the screen there as NAME-WxH.png, to look at.
    void shoot(const std::string& name, glm::ivec2 size) {
        const char* dir = std::getenv("PT_PROGRESS_SHOTS");
        if (!dir) return;
        engine::ImageData image;
        std::string error;
        ASSERT_TRUE(harness->runtime().renderSystem().capture(image, 1));
        // The size in the name keeps the captures of one loop apart, such as win-panel-320x480.png
        // and win-panel-540x960.png.
        EXPECT_TRUE(harness->runtime().device().savePng(image,
                                                        std::string(dir) + "/" + name + "-" +
                                                            std::to_string(size.x) + "x" +
                                                            std::to_string(size.y) + ".png",
                                                        error))
            << error;
    }
    engine::Object* badge(size_t thumbnail) {
        engine::Object* list = engine().find("Canvas/Safe/ThumbnailsView/Thumbnails");
        // The thumbnail's index is its place among the list's children. Null comes back when the
        // list, the button or the badge is missing, and badgeShown and badgeText both allow for
        // that.
        engine::Object* button = list ? list->child(thumbnail) : nullptr;
        return button ? button->find(RecordBadges::BADGE_NAME) : nullptr;
    }
    bool badgeShown(size_t thumbnail) {
        engine::Object* b = badge(thumbnail);
        return b && b->activeInHierarchy();
    }
    std::string badgeText(size_t thumbnail) {
        engine::Object* b = badge(thumbnail);
        auto* t = b ? b->getComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "<no badge>";
    }

    // The moves the driver's solve makes: rotate, 4 - facing turns a tile; swap, one swap
    // per piece out of place in tile order (n minus the cycles of the placement).
    static int MovesToSolve(Puzzle puzzle, const Games::BoardState& board) {
        if (puzzle == Puzzle::Rotate) {
            int moves = 0;
            // A facing of 0 needs no turn, 1 needs three, 2 two and 3 one; the outer % 4 turns the
            // 4 of an upright tile into 0. Cells {0, 1, 2, 3} make 0 + 3 + 2 + 1 = 6 moves.
            for (int f : board.cells) moves += (4 - f) % 4;
            return moves;
        }
        // A swap board is stored as pairs of bucket and piece, so it has half as many pieces as
        // cells.
        const size_t n = board.cells.size() / 2;
        std::vector<int> pieceIn(n);
        for (size_t i = 0; i < board.cells.size(); i += 2)
            pieceIn[static_cast<size_t>(board.cells[i])] = board.cells[i + 1];
        std::vector<bool> seen(n, false);
        int cycles = 0;
        for (size_t i = 0; i < n; ++i) {
            if (seen[i]) continue;
            ++cycles;
            // Follows bucket to piece until the cycle closes. For the pairs (0,1), (1,0), (2,2)
            // pieceIn is {1, 0, 2}: two cycles among three pieces, hence 3 - 2 = 1 swap. The cells
            // must form a permutation for this to hold.
            for (size_t j = i; !seen[j]; j = static_cast<size_t>(pieceIn[j])) seen[j] = true;
        }
        return static_cast<int>(n) - cycles;
    }

    // Every tile's object (turn, place, its piece's place) as the state dump shows it.
    engine::DumpJson tilesDump() {
        // The array follows the order of Tiles(), so comparing two dumps compares the same index
        // in each.
        engine::DumpJson all = engine::DumpJson::array();
        for (const auto& tile : game()->Tiles()) all.push_back(engine::dumpObject(tile->object()));
        return all;
    }

    // One move that cannot win a board of several tiles.
    void makeMove(Puzzle puzzle, int i) {
        if (puzzle == Puzzle::Rotate) {
            glm::vec2 p;
            // The tap point is worked out from the tile's current world position, so it holds at
            // any window size and grid.
            const glm::vec3 s = engine::Camera::main(engine())->worldToScreenPoint(
                game()->Tiles()[static_cast<size_t>(i)]->transform().position());
            p = {s.x, s.y};
            driver->tap(p);
        } else {
            auto* swap = static_cast<Games::SwapTiles::GameSwapTiles*>(game());
            auto at = [&](int k) {
                const glm::vec3 s = engine::Camera::main(engine())->worldToScreenPoint(
                    swap->Sprites()[static_cast<size_t>(k)]->transform().position());
                return glm::vec2(s.x, s.y);
            };
            // Two taps swap the pieces with indexes i and i + 1, so i + 1 must exist. The second
            // position is read after the first tap has been handled.
            driver->tap(at(i));
            driver->tap(at(i + 1));
        }
        waitStill();
    }

    std::string key(Puzzle puzzle, glm::ivec2 grid, const std::string& picture) {
        // Builds the key under which records.json and saves.json hold this game. Scene, picture,
        // columns and rows all take part, so another grid or puzzle type has its own record and
        // save.
        return Games::ProgressKey{monkey::puzzleScene(puzzle), "Portraits/Pictures/" + picture,
                                  grid.x, grid.y}
            .Text();
    }
};

// ------------------------------------------------------------------ played to the win

class PlayedToTheWin : public Progress, public testing::WithParamInterface<Puzzle> {};

TEST_P(PlayedToTheWin, ShowsMovesTimeThePanelAndTheBadge) {
    const Puzzle puzzle = GetParam();
    ASSERT_TRUE(start());
    enter(puzzle, {3, 3}, 0);
    const std::string picture = PuzzleSelection::selectedPictureName;
    // The reference is used through both games, which are played in one scene, and no longer after
    // the return to the menu.
    Games::PuzzleProgress& p = *progress();
    EXPECT_EQ(text("Canvas/Safe/TopBar/Progress/TxtMoves"), "Moves: 0");
    EXPECT_TRUE(p.IsClockRunning());

    // The time runs while playing, and stands while the window is hidden or the hint shown.
    const double before = p.Seconds();
    driver->frames(60);
    // 60 frames of 1/60 make one second; the tolerance takes up the rounding of 60 additions.
    EXPECT_NEAR(p.Seconds() - before, 60 * kDt, 1e-4);
    engine::app::setVisible(false);
    const double hidden = p.Seconds();
    driver->frames(120);
    // Exact equality is meant: a stopped clock adds nothing at all, not even a fraction of a
    // frame.
    EXPECT_EQ(p.Seconds(), hidden);
    engine::app::setVisible(true);
    tapUI("Canvas/Safe/TopBar/BtnHint");
    ASSERT_TRUE(active("Canvas/Hint"));
    const double hinted = p.Seconds();
    driver->frames(120);
    EXPECT_EQ(p.Seconds(), hinted);
    // The hint has to be closed again before the solve, since the clock stands while it is shown.
    tapUI("Canvas/Safe/TopBar/BtnHint");
    ASSERT_FALSE(active("Canvas/Hint"));

    // The count is taken from the deal before the solve changes it. The check for more than 0
    // makes sure that there is a game to play.
    const int expected = MovesToSolve(puzzle, game()->ReadBoard());
    ASSERT_GT(expected, 0);
    const std::uint64_t playFrom = harness->frames();
    const double playStart = p.Seconds();
    solve(puzzle);
    EXPECT_EQ(p.Moves(), expected);
    EXPECT_EQ(text("Canvas/Safe/TopBar/Progress/TxtMoves"), "Moves: " + std::to_string(expected));
    // Frozen at the win: it counted the frames of play up to the winning frame.
    const double atWin = p.Seconds();
    // The time cannot exceed the frames stepped since playStart. It may be less, because the solve
    // can go on stepping after the winning frame. The lower bound of 0.1 is six frames.
    EXPECT_LE(atWin - playStart, static_cast<double>(harness->frames() - playFrom) * kDt + 1e-9);
    EXPECT_GT(atWin - playStart, 0.1);
    driver->frames(30);
    EXPECT_EQ(p.Seconds(), atWin);

    waitForPanel();
    // The expected texts come from the panel's own formatting functions, so these lines check
    // which numbers reach the panel, not how they are worded.
    EXPECT_EQ(text("Canvas/Safe/WinPanel/TxtResult"), Games::WinPanel::ResultText(expected, atWin));
    EXPECT_EQ(text("Canvas/Safe/WinPanel/TxtBest"), Games::WinPanel::BestText({atWin, expected}));
    EXPECT_TRUE(active("Canvas/Safe/WinPanel/NewBest")) << "the first win sets the record";
    EXPECT_TRUE(active("Canvas/Safe/WinPanel/BtnNextPicture"));
    EXPECT_TRUE(active("Canvas/Safe/WinPanel/BtnMenu"));
    EXPECT_EQ(text("Canvas/Safe/WinPanel/BtnNextPicture"), "Next picture");
    EXPECT_EQ(text("Canvas/Safe/WinPanel/BtnMenu"), "Menu");
    {
        // A second store opened on the same file shows that the record has reached the disk and is
        // not just held by the running game.
        Games::RecordsStore stored(harness->dataDir() / "records.json");
        const Games::PuzzleRecord* r = stored.Find(key(puzzle, {3, 3}, picture));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->fewestMoves, expected);
        EXPECT_DOUBLE_EQ(r->bestSeconds, atWin);
    }

    // A second game, slower and with no fewer moves, is no new best.
    std::string error;
    ASSERT_TRUE(driver->startNextGame(error)) << error;
    EXPECT_FALSE(panel()->IsShown());
    EXPECT_EQ(p.Moves(), 0);
    // Allows up to six frames of the new game to have passed while it was being started.
    EXPECT_LT(p.Seconds(), 0.1);
    int needed = MovesToSolve(puzzle, game()->ReadBoard());
    // Moves that cancel out, until the solve cannot take fewer than the first game's.
    for (int i = 0; needed + p.Moves() < expected; ++i) {
        makeMove(puzzle, 0);
        needed = MovesToSolve(puzzle, game()->ReadBoard());
    }
    // Waits as long as the whole first game took plus one second. With atWin at 5 that is 300 + 60
    // = 360 frames, or 6 seconds, before the solve even begins.
    driver->frames(static_cast<int>(atWin / kDt) + 60);
    solve(puzzle);
    waitForPanel();
    EXPECT_GT(p.Seconds(), atWin);
    EXPECT_GE(p.Moves(), expected);
    EXPECT_FALSE(active("Canvas/Safe/WinPanel/NewBest"));
    EXPECT_EQ(text("Canvas/Safe/WinPanel/TxtBest"), Games::WinPanel::BestText({atWin, expected}));

    // The menu: the badge on this picture's thumbnail for this type and grid only.
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    EXPECT_TRUE(badgeShown(0));
    EXPECT_EQ(badgeText(0), RecordBadges::BadgeText({atWin, expected}));
    EXPECT_FALSE(badgeShown(1));
    tapUI("Canvas/Safe/Cycle/BtnDifficulty");
    EXPECT_EQ(text("Canvas/Safe/Cycle/BtnDifficulty"), "Pieces: 4 x 4");
    EXPECT_FALSE(badgeShown(0)) << "another grid";
    // Together with the press above these make five, which brings the grid round to 3 x 3 again.
    for (int i = 0; i < 4; ++i) tapUI("Canvas/Safe/Cycle/BtnDifficulty");
    EXPECT_EQ(text("Canvas/Safe/Cycle/BtnDifficulty"), "Pieces: 3 x 3");
    EXPECT_TRUE(badgeShown(0));
    tapUI("Canvas/Safe/Cycle/BtnPuzzleType");
    EXPECT_FALSE(badgeShown(0)) << "another puzzle type";
    // There are two puzzle types, so the second press returns to the one just played.
    tapUI("Canvas/Safe/Cycle/BtnPuzzleType");
    EXPECT_TRUE(badgeShown(0));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Puzzles, PlayedToTheWin, testing::Values(Puzzle::Rotate, Puzzle::Swap),
                         [](const auto& info) {
                             // The scene name becomes the suffix of the test's name, as in
                             // GameRotateTiles, so a failure tells which puzzle it was.
                             return std::string(monkey::puzzleScene(info.param));
                         });

class StartedWithoutTheMenu : public Progress, public testing::WithParamInterface<Puzzle> {};

TEST_F(Progress, NextPictureOpensTheNextThumbnailAndAfterTheLastTheFirst) {
    ASSERT_TRUE(start());
    const std::vector<std::string> names = PictureOrder::Pictures(engine(), "Portraits");
    ASSERT_GE(names.size(), 2u);
    enter(Puzzle::Rotate, {2, 2}, 0);
    solve(Puzzle::Rotate);
    waitForPanel();
    // Taken before the tap, so the wait below ends only at a scene load that comes after it. The
    // scene name would not do, since the next picture opens the same scene.
    const std::uint64_t loads = harness->sceneLoads();
    tapUI("Canvas/Safe/WinPanel/BtnNextPicture");
    ASSERT_TRUE(driver->runUntil([&] { return harness->sceneLoads() > loads; }, 120));
    driver->frames(2);
    EXPECT_EQ(engine().sceneName(), "GameRotateTiles");
    EXPECT_EQ(PuzzleSelection::selectedPictureName, names[1]);
    EXPECT_EQ(game()->tilesColumns, 2);
    // Checks the texture on the board as well as the selection: a new selection alone would not
    // prove that the picture was loaded.
    EXPECT_EQ(game()->Picture()->sprite->texture()->name(), "Portraits_" + names[1]);

    // The last picture's next is the first.
    std::string error;
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    enter(Puzzle::Rotate, {2, 2}, static_cast<int>(names.size()) - 1);
    EXPECT_EQ(PuzzleSelection::selectedPictureName, names.back());
    solve(Puzzle::Rotate);
    waitForPanel();
    tapUI("Canvas/Safe/WinPanel/BtnNextPicture");
    ASSERT_TRUE(driver->runUntil([&] { return harness->sceneLoads() > loads + 2; }, 240));
    driver->frames(2);
    EXPECT_EQ(PuzzleSelection::selectedPictureName, names.front());
}

TEST_P(StartedWithoutTheMenu, NextPictureOpensTheMenusFirstPictureOnTheSameGrid) {
    const Puzzle puzzle = GetParam();
    monkey::HarnessConfig config;
    // The puzzle scene is opened directly, so no thumbnail has been chosen and the board shows a
    // picture of its own.
    config.firstScene = monkey::puzzleScene(puzzle);
    ASSERT_TRUE(start(config));
    driver->frames(2);
    const std::vector<std::string> names = PictureOrder::Pictures(engine(), "Portraits");
    ASSERT_FALSE(names.empty());
    // Read from the running game, because here the grid comes from the scene and not from the
    // test.
    const glm::ivec2 grid{game()->tilesColumns, game()->tilesRows};
    const std::string fallback = game()->Picture()->sprite->texture()->name();
    solve(puzzle);
    waitForPanel();
    const std::uint64_t loads = harness->sceneLoads();
    tapUI("Canvas/Safe/WinPanel/BtnNextPicture");
    ASSERT_TRUE(driver->runUntil([&] { return harness->sceneLoads() > loads; }, 120));
    driver->frames(2);
    EXPECT_EQ(engine().sceneName(), monkey::puzzleScene(puzzle));
    // The picture must differ from the one shown at the start; otherwise a reload that changed
    // nothing could pass for the first picture.
    EXPECT_NE(game()->Picture()->sprite->texture()->name(), fallback);
    EXPECT_EQ(game()->Picture()->sprite->texture()->name(), "Portraits_" + names[0]);
    EXPECT_EQ(glm::ivec2(game()->tilesColumns, game()->tilesRows), grid);
    shoot(std::string("next-without-menu-") + monkey::puzzleScene(puzzle), config.size);

    // From there on it walks the theme as from the menu.
    solve(puzzle);
    waitForPanel();
    tapUI("Canvas/Safe/WinPanel/BtnNextPicture");
    // The first "Next picture" already added one load to the count, so only a second one passes
    // loads + 1.
    ASSERT_TRUE(driver->runUntil([&] { return harness->sceneLoads() > loads + 1; }, 120));
    driver->frames(2);
    // With a single picture in the theme the next one is that picture again.
    EXPECT_EQ(PuzzleSelection::selectedPictureName, names.size() > 1 ? names[1] : names[0]);
    EXPECT_EQ(glm::ivec2(game()->tilesColumns, game()->tilesRows), grid);
    // Comparing with an empty list prints all the messages on failure, not just the first.
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Puzzles, StartedWithoutTheMenu,
                         testing::Values(Puzzle::Rotate, Puzzle::Swap), [](const auto& info) {
                             return std::string(monkey::puzzleScene(info.param));
                         });

TEST_F(Progress, ThePanelLeavesTheUpperTwoThirdsOfTheBoardVisible) {
    // The window's proportions change how much room lies beneath the board, so a narrow, a tall
    // and a nearly square size are tried, each in a harness of its own.
    for (glm::ivec2 size : {glm::ivec2(320, 480), glm::ivec2(540, 960), glm::ivec2(1080, 1200)}) {
        monkey::HarnessConfig config;
        config.size = size;
        ASSERT_TRUE(start(config));
        enter(Puzzle::Swap, {2, 2}, 1);
        solve(Puzzle::Swap);
        waitForPanel();
        auto* rect = engine().find("Canvas/Safe/WinPanel")->getComponent<engine::RectTransform>();
        const engine::UIRect panelRect = rect->screenRect();
        const auto* camera = engine::Camera::main(engine());
        // fieldPivotPos is taken as the middle of the board, so half the height down and up gives
        // its two edges.
        const float half = game()->fieldSize.y * 0.5f;
        const float bottom =
            camera->worldToScreenPoint(game()->fieldPivotPos - glm::vec3(0, half, 0)).y;
        const float top =
            camera->worldToScreenPoint(game()->fieldPivotPos + glm::vec3(0, half, 0)).y;
        // Screen y grows upwards. With the board from 100 to 700 the panel may reach 100 + 600 / 3
        // = 300, plus one pixel for rounding.
        EXPECT_LE(panelRect.max().y, bottom + (top - bottom) / 3.0f + 1.0f)
            << size.x << "x" << size.y;
        // The panel may not run off the bottom of the screen, and the height check below keeps a
        // collapsed panel from passing.
        EXPECT_GE(panelRect.min.y, -0.5f);
        EXPECT_GT(panelRect.size.y, 40.0f);
        shoot("win-panel", size);
        // A tap on the board outside the panel starts a new game, as after any win.
        std::string error;
        ASSERT_TRUE(driver->startNextGame(error)) << error;
        EXPECT_FALSE(panel()->IsShown());
        // The next pass calls start() again, so the driver, the harness and the process-wide state
        // of this one are dropped first.
        driver.reset();
        harness.reset();
        resetProcessState();
    }
}

TEST_F(Progress, LooksAtTheTopBarAndTheBadgesAtSmallAndPhoneSizes) {
    // Keeps captures only with PT_PROGRESS_SHOTS; checks that the badge's text fits its rect.
    // (The menu's own layout at 320 x 480 is not this test's: it enters at phone sizes.)
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(360, 640)}) {
        monkey::HarnessConfig config;
        config.size = size;
        ASSERT_TRUE(start(config));
        enter(Puzzle::Rotate, {3, 3}, 0);
        // Without a move, leaving would store no game, and the Continue button checked below would
        // not appear.
        makeMove(Puzzle::Rotate, 0);
        std::string error;
        ASSERT_TRUE(driver->backToMenu(error)) << error;
        enter(Puzzle::Rotate, {3, 3}, 0);
        ASSERT_TRUE(active("Canvas/Safe/TopBar/BtnContinue"));
        EXPECT_FALSE(active("Canvas/Safe/TopBar/BtnUndo")) << "Continue takes Undo's place";
        shoot("top-bar-continue", size);
        tapUI("Canvas/Safe/TopBar/BtnContinue");
        EXPECT_TRUE(active("Canvas/Safe/TopBar/BtnUndo"));
        solve(Puzzle::Rotate);
        waitForPanel();
        ASSERT_TRUE(driver->backToMenu(error)) << error;
        // Must be an ASSERT: badge(0) is dereferenced below without a null check.
        ASSERT_TRUE(badgeShown(0));
        key(engine::Key::Down);
        shoot("menu-badge-focus", size);
        auto* label = badge(0)->getComponentInChildren<engine::Text>(true);
        // One rendered line means that the badge's text was not wrapped.
        EXPECT_EQ(label->renderedLineCount(), 1u);
        driver.reset();
        harness.reset();
        resetProcessState();
    }
}

// ------------------------------------------------------------------ continue

class Continue : public Progress, public testing::WithParamInterface<Puzzle> {};

TEST_P(Continue, RestoresTheExactBoardMovesAndTimeAndAWinRemovesTheSave) {
    const Puzzle puzzle = GetParam();
    ASSERT_TRUE(start());
    enter(puzzle, {4, 4}, 2);
    const std::string saveKey = key(puzzle, {4, 4}, PuzzleSelection::selectedPictureName);
    EXPECT_FALSE(active("Canvas/Safe/TopBar/BtnContinue"));
    // Starts at 0, 2 and 4, so the swap game exchanges three separate pairs and no move undoes an
    // earlier one.
    for (int i = 0; i < 3; ++i) makeMove(puzzle, 2 * i);
    driver->frames(30);
    ASSERT_EQ(progress()->Moves(), 3);
    // The board is recorded twice: the dump holds where the objects stand, the BoardState the
    // logical cells. Both are compared after Continue, since either could be right while the other
    // is wrong.
    const engine::DumpJson board = tilesDump();
    const Games::BoardState state = game()->ReadBoard();
    const double seconds = progress()->Seconds();
    double savedSeconds = 0;
    std::string error;
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    {
        Games::PuzzleSaves saves(harness->dataDir() / "saves.json");
        const Games::SavedGame* saved = saves.Find(saveKey);
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(saved->board == state);
        EXPECT_EQ(saved->moves.size(), 3u);
        // The frames of leaving are played too.
        EXPECT_GE(saved->seconds, seconds);
        // Leaving may take up to ten frames, about 0.17 seconds, during which the clock still
        // runs.
        EXPECT_LT(saved->seconds, seconds + 10 * kDt);
        // Copied out because the store that `saved` points into ends with this block. The restored
        // clock is compared with this value, not with the slightly earlier `seconds`.
        savedSeconds = saved->seconds;
    }

    enter(puzzle, {4, 4}, 2);
    EXPECT_TRUE(active("Canvas/Safe/TopBar/BtnContinue"));
    EXPECT_EQ(text("Canvas/Safe/TopBar/BtnContinue"), "Continue");
    // Also gives the later comparison its meaning: if the new deal equalled the saved board, a
    // Continue that did nothing would pass.
    EXPECT_FALSE(game()->ReadBoard() == state) << "a new game is dealt first";
    tapUI("Canvas/Safe/TopBar/BtnContinue");
    EXPECT_FALSE(active("Canvas/Safe/TopBar/BtnContinue"));
    EXPECT_EQ(progress()->Moves(), 3);
    EXPECT_EQ(text("Canvas/Safe/TopBar/Progress/TxtMoves"), "Moves: 3");
    // Leaves room for the frames that the tap itself steps after the game is restored.
    EXPECT_NEAR(progress()->Seconds(), savedSeconds, 2 * kDt);
    EXPECT_TRUE(game()->ReadBoard() == state);
    EXPECT_EQ(firstDifference(board, tilesDump()), "");
    // Undo reaches back into the moves of the saved game.
    progress()->Undo();
    waitStill();
    // Going from 3 to 2 shows that the list of moves was restored along with the count.
    EXPECT_EQ(progress()->Moves(), 2);

    // A win removes the save.
    solve(puzzle);
    waitForPanel();
    EXPECT_EQ(Games::PuzzleSaves(harness->dataDir() / "saves.json").Find(saveKey), nullptr);
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    // Enters the same picture and grid once more: the game must offer nothing to continue, which
    // confirms the removal from the player's side.
    enter(puzzle, {4, 4}, 2);
    EXPECT_FALSE(active("Canvas/Safe/TopBar/BtnContinue"));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_P(Continue, TheButtonGoesAtTheFirstMoveAndLeavingWithoutAMoveKeepsTheSave) {
    const Puzzle puzzle = GetParam();
    ASSERT_TRUE(start());
    enter(puzzle, {3, 3}, 1);
    const std::string saveKey = key(puzzle, {3, 3}, PuzzleSelection::selectedPictureName);
    makeMove(puzzle, 0);
    makeMove(puzzle, 2);
    std::string error;
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    // Back without a move: the save stays as it was.
    enter(puzzle, {3, 3}, 1);
    EXPECT_TRUE(active("Canvas/Safe/TopBar/BtnContinue"));
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    ASSERT_NE(Games::PuzzleSaves(harness->dataDir() / "saves.json").Find(saveKey), nullptr);
    // The temporary store lives until the end of the full expression, just long enough to read the
    // number of moves from it.
    EXPECT_EQ(Games::PuzzleSaves(harness->dataDir() / "saves.json").Find(saveKey)->moves.size(),
              2u);
    // A move of the new game takes the button away; leaving replaces the save.
    enter(puzzle, {3, 3}, 1);
    makeMove(puzzle, 4);
    EXPECT_FALSE(active("Canvas/Safe/TopBar/BtnContinue"));
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    // One move and not three: the new game replaces the old save instead of adding to it.
    EXPECT_EQ(Games::PuzzleSaves(harness->dataDir() / "saves.json").Find(saveKey)->moves.size(),
              1u);
}

TEST_P(Continue, TheApplicationGoingToTheBackgroundSavesTheGame) {
    const Puzzle puzzle = GetParam();
    ASSERT_TRUE(start());
    enter(puzzle, {3, 3}, 0);
    const std::string saveKey = key(puzzle, {3, 3}, PuzzleSelection::selectedPictureName);
    makeMove(puzzle, 0);
    // No frame is stepped between this call and the check, so the save has to be written within
    // the call itself.
    engine::app::setVisible(false);
    // Killed in the background: what is on disk is all there is.
    EXPECT_NE(Games::PuzzleSaves(harness->dataDir() / "saves.json").Find(saveKey), nullptr);
}

TEST_P(Continue, ASaveThatDoesNotFitTheBoardIsRefusedWithOneMessageAndRemoved) {
    const Puzzle puzzle = GetParam();
    ASSERT_TRUE(start());
    const std::vector<std::string> names = PictureOrder::Pictures(engine(), "Portraits");
    const std::string saveKey = key(puzzle, {2, 2}, names.at(0));
    {
        Games::PuzzleSaves saves(harness->dataDir() / "saves.json");
        Games::SavedGame wrong;
        // Two ways of not fitting a 2 x 2 board. The rotate save has the right four cells but a
        // facing of 7, outside 0 to 3; the swap save has valid pairs but three of them where four
        // are needed.
        wrong.board.cells = puzzle == Puzzle::Rotate ? std::vector<int>{0, 1, 2, 7}
                                                     : std::vector<int>{0, 0, 1, 1, 2, 2};
        wrong.moves = {
            {puzzle == Puzzle::Rotate ? Games::Move::Kind::Turn : Games::Move::Kind::Swap, 0, 1}};
        wrong.seconds = 5;
        // The store accepts the entry, so the refusal has to come from the game when Continue is
        // pressed.
        ASSERT_TRUE(saves.Put(saveKey, wrong));
    }
    enter(puzzle, {2, 2}, 0);
    // Read before Continue is tapped: a refused save must leave this deal as it is, with nothing
    // half applied.
    const Games::BoardState dealt = game()->ReadBoard();
    ASSERT_TRUE(active("Canvas/Safe/TopBar/BtnContinue"));
    tapUI("Canvas/Safe/TopBar/BtnContinue");
    EXPECT_EQ(log.count("does not fit the board"), 1);
    // The count covers all errors, so the refusal must not set off a second message of another
    // kind.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_FALSE(active("Canvas/Safe/TopBar/BtnContinue"));
    EXPECT_TRUE(game()->ReadBoard() == dealt);
    EXPECT_EQ(progress()->Moves(), 0);
    EXPECT_EQ(Games::PuzzleSaves(harness->dataDir() / "saves.json").Find(saveKey), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Puzzles, Continue, testing::Values(Puzzle::Rotate, Puzzle::Swap),
                         [](const auto& info) {
                             return std::string(monkey::puzzleScene(info.param));
                         });

// ------------------------------------------------------------------ undo and keyboard

class Undo : public Progress, public testing::WithParamInterface<Puzzle> {};

TEST_P(Undo, AfterAMoveRestoresTheBoardAndTheCount) {
    const Puzzle puzzle = GetParam();
    ASSERT_TRUE(start());
    enter(puzzle, {3, 3}, 0);
    // Taken before the move, so the dump can show that undo returns the objects themselves to
    // their places and not just the logical board.
    const engine::DumpJson board = tilesDump();
    const Games::BoardState state = game()->ReadBoard();
    makeMove(puzzle, 3);
    ASSERT_EQ(progress()->Moves(), 1);
    ASSERT_FALSE(game()->ReadBoard() == state);
    EXPECT_TRUE(
        engine().find("Canvas/Safe/TopBar/BtnUndo")->getComponent<engine::Button>()->interactable);
    key(engine::Key::Z, true);  // Ctrl+Z
    if (puzzle == Puzzle::Rotate) {
        // The same animation, the other way: still turning a frame later.
        EXPECT_TRUE(static_cast<Games::RotateTiles::GameRotateTiles*>(game())->IsRotating());
    }
    waitStill();
    EXPECT_EQ(progress()->Moves(), 0);
    EXPECT_TRUE(game()->ReadBoard() == state);
    EXPECT_EQ(firstDifference(board, tilesDump()), "");
    // The one move has been taken back, so the button is disabled again and the tap that follows
    // must change nothing.
    EXPECT_FALSE(
        engine().find("Canvas/Safe/TopBar/BtnUndo")->getComponent<engine::Button>()->interactable);
    // With no move left, undo does nothing.
    tapUI("Canvas/Safe/TopBar/BtnUndo");
    waitStill();
    EXPECT_TRUE(game()->ReadBoard() == state);
}

TEST_F(Progress, UndoWaitsWhileAFingerHoldsAPiece) {
    // Its drop puts the piece back where it was picked up: an undo meanwhile would give that
    // slot to another piece and leave two pieces on one bucket.
    ASSERT_TRUE(start());
    enter(Puzzle::Swap, {3, 3}, 0);
    makeMove(Puzzle::Swap, 0);
    auto* swap = static_cast<Games::SwapTiles::GameSwapTiles*>(game());
    // Read after the move, so the finger lands where the piece lies now.
    const glm::vec3 s = engine::Camera::main(engine())->worldToScreenPoint(
        swap->Sprites()[0]->transform().position());
    engine::Input& input = harness->runtime().input();
    input.injectTouch(3, engine::TouchPhase::Began, {s.x, s.y});
    driver->frames(2);
    // The rest of the test means something only if the touch has really picked up a piece.
    ASSERT_NE(swap->DraggedSprite(), nullptr);
    key(engine::Key::Z, true);
    // The undo pressed during the drag is dropped: the count remains 1.
    EXPECT_EQ(progress()->Moves(), 1);
    input.injectTouch(3, engine::TouchPhase::Moved, {s.x + 30, s.y});
    driver->frames(2);
    input.injectTouch(3, engine::TouchPhase::Ended, {s.x + 30, s.y});
    driver->frames(2);
    // Either 1 or 2, depending on where the piece lands, so the count is read rather than assumed.
    // The undo after it must lower that value by exactly one.
    const int moves = progress()->Moves();  // the drop may have swapped with a neighbour
    key(engine::Key::Z, true);
    waitStill();
    EXPECT_EQ(progress()->Moves(), moves - 1);
    // Each piece must lie on its own bucket, one unit lower in z. Two pieces sharing a place would
    // put at least one of them away from the bucket recorded for it.
    for (const auto& p : swap->CurPlacement())
        EXPECT_LT(glm::distance(p->sprite->transform().position(),
                                p->bucket->transform().position() + glm::vec3(0, 0, -1)),
                  1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Puzzles, Undo, testing::Values(Puzzle::Rotate, Puzzle::Swap),
                         [](const auto& info) {
                             return std::string(monkey::puzzleScene(info.param));
                         });

class Keyboard : public Progress, public testing::WithParamInterface<Puzzle> {};

// Plays with keys alone from the menu to the win; the single touch comes at the very end. The
// board is read only to plan which keys to press.
TEST_P(Keyboard, AloneChoosesAPictureAndSolvesTheGame) {
    const Puzzle puzzle = GetParam();
    ASSERT_TRUE(start());
    driver->frames(2);
    auto* menuKeys = engine().find("Menu")->getComponent<MenuKeyboard>();
    ASSERT_NE(menuKeys, nullptr);
    // To the puzzle-type button and press it until the type is right.
    key(engine::Key::Down);
    ASSERT_NE(menuKeys->Focused(), nullptr);
    EXPECT_TRUE(active("Canvas/FocusFrame"));
    // The limit keeps a focus that never gets there from looping for ever; the ASSERT after the
    // loop then reports where it stopped.
    for (int i = 0; i < 6 && menuKeys->Focused()->object().name() != "BtnPuzzleType"; ++i)
        key(engine::Key::Right);
    ASSERT_EQ(menuKeys->Focused()->object().name(), "BtnPuzzleType");
    // With two puzzle types a single press is enough to reach the other one.
    if (text("Canvas/Safe/Cycle/BtnPuzzleType") != monkey::puzzleLabel(puzzle))
        key(engine::Key::Return);
    ASSERT_EQ(text("Canvas/Safe/Cycle/BtnPuzzleType"), monkey::puzzleLabel(puzzle));
    // Down to a thumbnail, and Enter.
    for (int i = 0; i < 4 && menuKeys->Focused()->object().name() != "ThumbnailButton(Clone)"; ++i)
        key(engine::Key::Down);
    ASSERT_EQ(menuKeys->Focused()->object().name(), "ThumbnailButton(Clone)");
    key(engine::Key::Return);
    ASSERT_TRUE(
        driver->runUntil([&] { return engine().sceneName() == monkey::puzzleScene(puzzle); }, 600));
    driver->frames(2);
    ASSERT_EQ(game()->tilesColumns, 2);

    auto* keys = engine().find("Canvas/Safe/TopBar/Progress")->getComponent<Games::BoardKeyboard>();
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(active("Canvas/FocusFrame"));
    const int columns = game()->tilesColumns;
    // Moves the focus one key at a time, first to the right column and then along the rows. Tiles
    // are numbered row by row from the top: on two columns, going from 0 to 3 means Right, then
    // Down.
    auto focusOn = [&](int tile) {
        for (int guard = 0; guard < 16 && keys->FocusedTile() != tile; ++guard) {
            const int dc = tile % columns - keys->FocusedTile() % columns;
            const int dr = tile / columns - keys->FocusedTile() / columns;
            key(dc < 0   ? engine::Key::Left
                : dc > 0 ? engine::Key::Right
                : dr < 0 ? engine::Key::Up
                         : engine::Key::Down);
        }
        ASSERT_EQ(keys->FocusedTile(), tile);
        ASSERT_TRUE(active("Canvas/FocusFrame"));
    };
    key(engine::Key::Right);  // the first press shows the frame
    EXPECT_TRUE(active("Canvas/FocusFrame"));
    // The press that brings up the frame does not move the focus, so it is still on tile 0.
    EXPECT_EQ(keys->FocusedTile(), 0);
    const int expected = MovesToSolve(puzzle, game()->ReadBoard());
    const int tiles = static_cast<int>(game()->Tiles().size());
    for (int i = 0; i < tiles && !game()->IsRoundWon(); ++i) {
        // Read again for each tile, because an earlier swap may have moved the piece that belongs
        // here.
        Games::BoardState b = game()->ReadBoard();
        if (puzzle == Puzzle::Rotate) {
            focusOn(i);
            for (int t = (4 - b.cells[static_cast<size_t>(i)]) % 4; t > 0; --t) {
                key(engine::Key::Space);
                waitStill();
                if (game()->IsRoundWon()) break;
            }
        } else {
            // Where piece i lies now, and the piece in bucket i.
            int bucketOfPiece = -1;
            bool home = false;
            // Even cells hold the bucket and odd ones the piece in it. With the pairs (0,2),
            // (1,1), (2,0), (3,3), piece 0 is found in bucket 2.
            for (size_t k = 0; k < b.cells.size(); k += 2)
                if (b.cells[k + 1] == i) {
                    bucketOfPiece = b.cells[k];
                    home = bucketOfPiece == i;
                }
            // Skipping pieces that are already home keeps the count at one swap per misplaced
            // piece, which is what MovesToSolve expects.
            if (home) continue;
            focusOn(bucketOfPiece);
            // The first Return chooses the piece, the second one at bucket i swaps it with the
            // piece there, so piece i is home and is not touched again.
            key(engine::Key::Return);
            focusOn(i);
            key(engine::Key::Return);
            waitStill();
        }
    }
    ASSERT_TRUE(driver->runUntil([&] { return game()->IsRoundWon(); }, 60));
    EXPECT_EQ(progress()->Moves(), expected);
    waitForPanel();
    // H shows and hides the hint; a touch hides the frame.
    EXPECT_FALSE(active("Canvas/Hint"));
    key(engine::Key::H);
    EXPECT_TRUE(active("Canvas/Hint"));
    key(engine::Key::H);
    EXPECT_FALSE(active("Canvas/Hint"));
    EXPECT_TRUE(active("Canvas/FocusFrame"));
    driver->tap({5, 5});
    EXPECT_FALSE(active("Canvas/FocusFrame"));
}

INSTANTIATE_TEST_SUITE_P(Puzzles, Keyboard, testing::Values(Puzzle::Rotate, Puzzle::Swap),
                         [](const auto& info) {
                             return std::string(monkey::puzzleScene(info.param));
                         });

// ------------------------------------------------------------------ a broken records file

TEST_F(Progress, ABrokenRecordsFileIsReportedOnceMovedAsideAndPlayGoesOn) {
    monkey::HarnessConfig config;
    // The text breaks off where a value should follow, so it cannot be parsed as JSON.
    const std::string broken = "{\"records\": {\"x\": {\"bestSeconds\": ";
    config.beforeStart = [&](const fs::path& data) {
        writeFile(data / "records.json", broken);
        // The name for the copy is already taken before the game starts, which forces it to choose
        // another.
        writeFile(data / "records.broken", "an earlier broken copy");
    };
    ASSERT_TRUE(start(config));
    driver->frames(2);
    ASSERT_EQ(log.count("records.json is broken"), 1) << (errors().empty() ? "" : errors().front());
    EXPECT_EQ(errors().size(), 1u);
    // Never over an earlier copy.
    EXPECT_EQ(readFile(harness->dataDir() / "records.broken"), "an earlier broken copy");
    // The content must match byte for byte: the broken file is kept as it was, not rewritten.
    EXPECT_EQ(readFile(harness->dataDir() / "records.broken.1"), broken);
    EXPECT_FALSE(fs::exists(harness->dataDir() / "records.json"));

    enter(Puzzle::Rotate, {2, 2}, 0);
    solve(Puzzle::Rotate);
    waitForPanel();
    EXPECT_TRUE(active("Canvas/Safe/WinPanel/NewBest"));
    // Still the single error from the start: writing the new record reports nothing further.
    EXPECT_EQ(errors().size(), 1u) << errors().back();
    // The new file holds just this win; nothing is carried over from the broken one.
    EXPECT_EQ(Games::RecordsStore(harness->dataDir() / "records.json").Count(), 1u);
}

}  // namespace
