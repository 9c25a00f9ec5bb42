// The rotate-tiles puzzle in the real scene: the deal, the turn routine and its timing, the
// dropped taps, the victory with its sound, effect and closing gaps, the restart, the hint
// and the back key.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/automation/selectors.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "tests/src/game/rotate_tiles_scene.h"

namespace game_test {
namespace {

constexpr const char* kTurnSound = "audio: one-shot Sounds/turn on Main Camera";
constexpr const char* kVictorySound = "audio: one-shot Sounds/victory on Main Camera";

using RotateTilesTest = RotateTilesScene;

float Relative(float degrees, float from) {
    float d = degrees - from;
    while (d < -0.01f) d += 360.0f;
    return d;
}

std::vector<engine::Object*> Effects(engine::Engine& e) {
    std::vector<engine::Object*> out;
    for (const auto& root : e.scene().roots())
        if (root->getComponentInChildren<engine::ParticleSystem>(true)) out.push_back(root.get());
    return out;
}

// Opens the puzzle's new game to the tests.
struct RotateTilesSteps : GameRotateTiles {
    using GameRotateTiles::StartNewGame;
};

// Every deal turns every tile to one of the four facings, its rotation exactly that
// facing's angle; over many deals every tile takes every facing, and no deal comes out
// straight.
TEST_F(RotateTilesTest, DealsTurnEveryTileEveryWayAndSetTheRotation) {
    ASSERT_NO_FATAL_FAILURE(Start(42));
    std::vector<std::array<int, 4>> seen(Tiles().size());
    for (int deal = 0; deal < 200; ++deal) {
        if (deal > 0) (game->*(&RotateTilesSteps::StartNewGame))();
        bool straight = true;
        for (size_t i = 0; i < Tiles().size(); ++i) {
            const Tile& t = *Tiles()[i];
            const int f = static_cast<int>(t.CurFacing());
            ASSERT_TRUE(f >= 0 && f < 4) << "tile " << i;
            ++seen[i][static_cast<size_t>(f)];
            EXPECT_NEAR(ClockwiseDegrees(t), Tile::FACING_ANGLE[f], 1e-3f) << "tile " << i;
            straight = straight && f == 0;
        }
        EXPECT_FALSE(straight) << "deal " << deal;
    }
    for (size_t i = 0; i < seen.size(); ++i)
        for (int f = 0; f < 4; ++f) EXPECT_GT(seen[i][static_cast<size_t>(f)], 0) << i << " " << f;
}

TEST_F(RotateTilesTest, SmallestBoardsAreNeverDealtStraight) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Select("Portraits", "0", 0);
        ASSERT_NO_FATAL_FAILURE(Start(seed));
        bool straight = true;
        for (Facing f : Facings()) straight = straight && f == Facing::ANGLE_0;
        EXPECT_FALSE(straight) << "seed " << seed;
        runtime.reset();
    }
}

// A turn shows 18, 36, 54, 72 and 90 degrees past the old facing, 0.025 s apart; the facing
// changes only at its end, at least 0.15 s after the tap, and the 108-degree pose is never shown.
TEST_F(RotateTilesTest, TurnStepsEvery25MsAndChangesTheFacingOnlyAtTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Start(3));
    Tile& tile = *Tiles()[4];
    const Facing before = tile.CurFacing();
    const float from = ClockwiseDegrees(tile);
    engine::LogCapture log;
    TapTile(tile);
    ASSERT_TRUE(game->IsRotating());
    EXPECT_EQ(log.count(kTurnSound), 1);
    const double tapTime = engine().time().time;

    std::vector<float> poses;
    double endTime = -1;
    for (int frame = 0; frame < 40 && endTime < 0; ++frame) {
        Step();
        if (tile.CurFacing() != before) {
            endTime = engine().time().time;
            break;
        }
        const float rel = Relative(ClockwiseDegrees(tile), from);
        if (poses.empty() || std::fabs(poses.back() - rel) > 0.01f) poses.push_back(rel);
    }
    ASSERT_GT(endTime, 0) << "the turn never ended";
    ASSERT_EQ(poses.size(), 6u);
    const float expected[] = {0, 18, 36, 54, 72, 90};
    for (size_t i = 0; i < poses.size(); ++i) EXPECT_NEAR(poses[i], expected[i], 1e-2f);
    EXPECT_GE(endTime - tapTime, 0.15 - 1e-6);
    EXPECT_EQ(static_cast<int>(tile.CurFacing()), (static_cast<int>(before) + 1) % 4);
    EXPECT_NEAR(ClockwiseDegrees(tile), Tile::FACING_ANGLE[static_cast<int>(tile.CurFacing())],
                1e-3f);
    EXPECT_FALSE(game->IsRotating());
}

TEST_F(RotateTilesTest, FourTurnsBringATileBackAndTheFacingAfter270IsStraight) {
    ASSERT_NO_FATAL_FAILURE(Start(5));
    Tile& tile = *Tiles()[0];
    tile.SetCurFacing(Facing::ANGLE_180);
    Tiles()[1]->SetCurFacing(Facing::ANGLE_90);  // keeps the board from being solved
    const Facing expected[] = {Facing::ANGLE_270, Facing::ANGLE_0, Facing::ANGLE_90,
                               Facing::ANGLE_180};
    for (Facing f : expected) {
        TurnTile(tile);
        EXPECT_EQ(tile.CurFacing(), f);
    }
    EXPECT_FALSE(game->IsRoundWon());
}

// While one tile turns, a tap on another has no effect and plays nothing.
TEST_F(RotateTilesTest, SecondTileTapDuringATurnIsDroppedSilently) {
    ASSERT_NO_FATAL_FAILURE(Start(7));
    Tile& first = *Tiles()[0];
    Tile& second = *Tiles()[1];
    const Facing firstBefore = first.CurFacing(), secondBefore = second.CurFacing();
    const float secondAngle = ClockwiseDegrees(second);
    engine::LogCapture log;
    TapTile(first);
    TapTile(second);
    ASSERT_TRUE(game->IsRotating());
    StepSeconds(0.5);
    EXPECT_EQ(log.count("audio: one-shot"), 1);
    EXPECT_EQ(static_cast<int>(first.CurFacing()), (static_cast<int>(firstBefore) + 1) % 4);
    EXPECT_EQ(second.CurFacing(), secondBefore);
    EXPECT_NEAR(ClockwiseDegrees(second), secondAngle, 1e-3f);
    // Once the turn is over the second tile turns again.
    TurnTile(second);
    EXPECT_EQ(static_cast<int>(second.CurFacing()), (static_cast<int>(secondBefore) + 1) % 4);
}

TEST_F(RotateTilesTest, TapOnEmptySpaceDoesNothingAndTheMouseTurnsTiles) {
    ASSERT_NO_FATAL_FAILURE(Start(9));
    Tile& tile = *Tiles()[2];
    const Facing before = tile.CurFacing();
    const std::vector<Facing> all = Facings();
    engine::LogCapture log;
    TapScreen({20, 60});  // below the field: nothing there
    EXPECT_EQ(Facings(), all);
    EXPECT_FALSE(game->IsRotating());
    ClickMouse(ScreenOf(tile.transform().position()));
    EXPECT_TRUE(game->IsRotating());
    StepSeconds(0.3);
    EXPECT_EQ(static_cast<int>(tile.CurFacing()), (static_cast<int>(before) + 1) % 4);
    EXPECT_EQ(log.count(kTurnSound), 1);
}

class VictoryTest : public RotateTilesScene {
protected:
    // Every tile straight but one, which is then turned into place.
    void WinByLastTurn() {
        ASSERT_GT(Tiles().size(), 5u);
        SetFacings(Facing::ANGLE_0);
        last = Tiles()[5];
        last->SetCurFacing(Facing::ANGLE_270);
        TapTile(*last);
        tapTime = engine().time().time;
        for (int i = 0; i < 60 && !game->IsRoundWon(); ++i) {
            ASSERT_TRUE(game->IsRotating() || game->IsRoundWon());
            Step();
        }
        ASSERT_TRUE(game->IsRoundWon());
    }
    void WaitForAnimationEnd() {
        for (int i = 0; i < 120 && game->IsAnimationInProgress(); ++i) Step();
        ASSERT_FALSE(game->IsAnimationInProgress());
    }
    Tile* last = nullptr;
    double tapTime = 0;
};

// The last turn wins when it ends: the sound, one effect one unit behind the camera's
// position, the backgrounds hidden and the gaps closing in 0.05 s steps until the
// neighbouring tile centres are one tile size apart; the effect then removes itself.
TEST_F(VictoryTest, LastTurnWinsAtItsEndAndTheGapsClose) {
    ASSERT_NO_FATAL_FAILURE(Start(11));
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(WinByLastTurn());
    EXPECT_GE(engine().time().time - tapTime, 0.15 - 1e-6);
    EXPECT_EQ(log.count(kVictorySound), 1);
    EXPECT_EQ(last->CurFacing(), Facing::ANGLE_0);

    const std::vector<engine::Object*> effects = Effects(engine());
    ASSERT_EQ(effects.size(), 1u);
    const glm::vec3 expectedAt = game->transform().position() + glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(effects[0]->transform().position() - expectedAt), 0.0f, 1e-5f);
    EXPECT_EQ(effects[0]->parent(), nullptr);

    EXPECT_TRUE(game->IsAnimationInProgress());
    for (Tile* t : Tiles()) EXPECT_FALSE(t->Bg()->object().activeSelf());

    // The gap shrinks by a tenth of the base gap every 0.05 s.
    const float base = game->BaseSpacingScale();
    std::vector<float> gaps;
    for (int i = 0; i < 120 && game->IsAnimationInProgress(); ++i) {
        const float g = game->CurrentSpacingScale();
        Step();
        if (game->CurrentSpacingScale() != g) gaps.push_back(game->CurrentSpacingScale());
    }
    ASSERT_FALSE(game->IsAnimationInProgress());
    ASSERT_EQ(gaps.size(), 10u);
    for (size_t i = 0; i + 1 < 10; ++i) EXPECT_NEAR(gaps[i], base * (0.9f - 0.1f * i), 1e-6f);
    EXPECT_EQ(game->CurrentSpacingScale(), 0.0f);

    const float size = game->fieldSize.x / static_cast<float>(game->tilesColumns);
    const std::vector<Tile*> tiles = Tiles();
    const int cols = game->tilesColumns;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const glm::vec3 p = tiles[i]->transform().position();
        if ((i + 1) % static_cast<size_t>(cols) != 0) {
            EXPECT_NEAR(tiles[i + 1]->transform().position().x - p.x, size, 1e-4f) << "tile " << i;
        }
        if (i + static_cast<size_t>(cols) < tiles.size()) {
            EXPECT_NEAR(p.y - tiles[i + static_cast<size_t>(cols)]->transform().position().y, size,
                        1e-4f)
                << "tile " << i;
        }
    }
    EXPECT_TRUE(game->IsRoundWon());

    StepSeconds(3.0);
    EXPECT_TRUE(Effects(engine()).empty());
}

// On the 3 x 3 board float rounding leaves a tiny positive gap after the tenth step: an
// eleventh step follows, and the tiles stay at that last gap, a tenth of the base gap below
// zero, while the stored gap becomes 0.
TEST_F(VictoryTest, RemainderAfterTheTenthStepTakesAnEleventh) {
    Select("Portraits", "0", 1);
    ASSERT_NO_FATAL_FAILURE(Start(29));
    ASSERT_NO_FATAL_FAILURE(WinByLastTurn());
    const float base = game->BaseSpacingScale();
    int steps = 0;
    for (int i = 0; i < 120 && game->IsAnimationInProgress(); ++i) {
        const float g = Tiles()[0]->SpacingScale();
        Step();
        if (Tiles()[0]->SpacingScale() != g) ++steps;
    }
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(game->CurrentSpacingScale(), 0.0f);
    for (Tile* t : Tiles()) EXPECT_NEAR(t->SpacingScale(), -0.1f * base, 1e-6f);
}

// The won task stays marked solved (the board's taps on tiles are ignored) until the next
// new game clears the mark.
TEST_F(VictoryTest, TheTaskIsMarkedSolvedFromTheVictoryToTheNextGame) {
    ASSERT_NO_FATAL_FAILURE(Start(15));
    const engine::FieldDesc* solved = game->classDesc().findField("isTaskSolved");
    ASSERT_NE(solved, nullptr);
    auto isSolved = [&] { return *solved->get(*game).as<bool>(); };
    EXPECT_FALSE(isSolved());
    ASSERT_NO_FATAL_FAILURE(WinByLastTurn());
    EXPECT_TRUE(isSolved());
    ASSERT_NO_FATAL_FAILURE(WaitForAnimationEnd());
    TapScreen({20, 60});
    EXPECT_FALSE(game->IsRoundWon());
    EXPECT_FALSE(isSolved());
}

// After the victory the next tap anywhere starts a new game (and turns nothing); the tap
// after that is an ordinary tap of the new game.
TEST_F(VictoryTest, NextTapRestartsThenTapsPlayAgain) {
    ASSERT_NO_FATAL_FAILURE(Start(13));
    ASSERT_NO_FATAL_FAILURE(WinByLastTurn());
    ASSERT_NO_FATAL_FAILURE(WaitForAnimationEnd());
    engine::LogCapture log;
    TapScreen({20, 60});
    EXPECT_FALSE(game->IsRoundWon());
    EXPECT_FALSE(game->IsRotating());
    EXPECT_EQ(log.count("audio: one-shot"), 0);
    EXPECT_FLOAT_EQ(game->CurrentSpacingScale(), game->BaseSpacingScale());
    bool straight = true;
    for (Tile* t : Tiles()) {
        EXPECT_TRUE(t->Bg()->object().activeSelf());
        EXPECT_FLOAT_EQ(t->SpacingScale(), game->BaseSpacingScale());
        straight = straight && t->CurFacing() == Facing::ANGLE_0;
    }
    EXPECT_FALSE(straight);

    TapTile(*Tiles()[0]);
    EXPECT_TRUE(game->IsRotating());
    EXPECT_EQ(log.count(kTurnSound), 1);
}

// A tap during the slide-together starts a new game at once but turns no tile; the new
// game stops the slide: it keeps its base gap and its backgrounds, and its tiles turn.
TEST_F(VictoryTest, TapDuringTheAnimationStartsANewGameThatKeepsItsGaps) {
    ASSERT_NO_FATAL_FAILURE(Start(17));
    ASSERT_NO_FATAL_FAILURE(WinByLastTurn());
    ASSERT_TRUE(game->IsAnimationInProgress());
    Step(4);  // the slide has begun to close the gaps
    ASSERT_LT(game->CurrentSpacingScale(), game->BaseSpacingScale());
    Tile& tile = *Tiles()[0];
    engine::LogCapture log;
    TapTile(tile);
    EXPECT_FALSE(game->IsRoundWon());
    EXPECT_FALSE(game->IsRotating());
    EXPECT_EQ(log.count("audio: one-shot"), 0);
    EXPECT_FALSE(game->IsAnimationInProgress());
    StepSeconds(1.0);  // longer than the whole slide
    EXPECT_FLOAT_EQ(game->CurrentSpacingScale(), game->BaseSpacingScale());
    for (Tile* t : Tiles()) {
        EXPECT_FLOAT_EQ(t->SpacingScale(), game->BaseSpacingScale());
        EXPECT_TRUE(t->Bg()->object().activeSelf());
    }
    TapTile(tile);
    EXPECT_TRUE(game->IsRotating());
}

// The whole game on a portrait phone screen and on a landscape window, played as a script
// would: the deal read back through the selectors of the state dump, every tile tapped at
// its place on the screen as many times as it needs, the victory with the last turn, the
// closed gaps, and the next tap's new game.
class RotateSolveTest : public VictoryTest, public testing::WithParamInterface<glm::ivec2> {
protected:
    int FacingOf(size_t tile) {
        engine::Selector selector;
        std::string error;
        const std::string text = "@GameRotateTiles.tiles[" + std::to_string(tile) + "].facing";
        EXPECT_TRUE(engine::parseSelector(text, selector, error)) << error;
        engine::Selection found;
        EXPECT_TRUE(engine::select(engine(), selector, found, error)) << error;
        const std::int64_t* facing = found.value.as<std::int64_t>();
        return facing ? static_cast<int>(*facing) : -1;
    }
};

TEST_P(RotateSolveTest, IsWonByTappingEachTileIntoPlace) {
    const glm::ivec2 size = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(2, size));
    std::vector<size_t> turns;
    for (size_t i = 0; i < Tiles().size(); ++i) {
        const int facing = FacingOf(i);
        ASSERT_TRUE(facing >= 0 && facing < 4) << "tile " << i;
        for (int k = 0; k < (4 - facing) % 4; ++k) turns.push_back(i);
        const glm::vec2 at = ScreenOf(Tiles()[i]->transform().position());
        EXPECT_TRUE(at.x > 0 && at.y > 0 && at.x < float(size.x) && at.y < float(size.y))
            << "tile " << i << " is off the screen";
    }
    ASSERT_FALSE(turns.empty());
    engine::LogCapture log;
    for (size_t n = 0; n < turns.size(); ++n) {
        ASSERT_FALSE(game->IsRoundWon()) << "won before turn " << n;
        TurnTile(*Tiles()[turns[n]]);
    }
    EXPECT_TRUE(game->IsRoundWon());
    EXPECT_EQ(log.count(kVictorySound), 1);
    EXPECT_EQ(log.count(kTurnSound), static_cast<int>(turns.size()));
    ASSERT_NO_FATAL_FAILURE(WaitForAnimationEnd());
    EXPECT_EQ(game->CurrentSpacingScale(), 0.0f);
    for (Tile* t : Tiles()) EXPECT_FALSE(t->Bg()->object().activeSelf());

    TapScreen({20, 20});
    EXPECT_FALSE(game->IsRoundWon());
    EXPECT_FLOAT_EQ(game->CurrentSpacingScale(), game->BaseSpacingScale());
    for (Tile* t : Tiles()) EXPECT_TRUE(t->Bg()->object().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, RotateSolveTest,
                         testing::Values(glm::ivec2{540, 960}, glm::ivec2{960, 540}),
                         [](const testing::TestParamInfo<glm::ivec2>& i) {
                             return std::to_string(i.param.x) + "x" + std::to_string(i.param.y);
                         });

TEST_F(RotateTilesTest, HintButtonTogglesTheHintAndTheHintBlocksTileTaps) {
    ASSERT_NO_FATAL_FAILURE(Start(19));
    engine::Object* hint = engine().find("Canvas/Hint");
    auto* button = engine().find("Canvas/Safe/TopBar/BtnHint")->getComponent<engine::RectTransform>();
    ASSERT_TRUE(hint && button);
    ASSERT_FALSE(hint->activeSelf());
    ClickMouse(button->screenRect().center());
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(game->IsRotating());  // a press on the UI is no tap on the board

    // The hint lies over the field: a tap there turns nothing.
    const std::vector<Facing> before = Facings();
    TapTile(*Tiles()[5]);
    StepSeconds(0.3);
    EXPECT_EQ(Facings(), before);

    TapScreen(button->screenRect().center());
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(VictoryTest, BackKeyLeavesForTheMenuDuringPlayAndTheAnimation) {
    for (bool duringAnimation : {false, true}) {
        SCOPED_TRACE(duringAnimation ? "during the victory animation" : "during play");
        PuzzleSelection::ResetForTests();  // a menu that came up may have made a selection
        ASSERT_NO_FATAL_FAILURE(Start(23));
        if (duringAnimation) {
            ASSERT_NO_FATAL_FAILURE(WinByLastTurn());
            ASSERT_TRUE(game->IsAnimationInProgress());
        }
        engine::LogCapture log;
        input().injectKey(engine::Key::Escape, true);
        Step();
        // Where the assets folder has no "Menu" scene the load is refused and logged.
        EXPECT_TRUE(engine().sceneName() == "Menu" ||
                    log.contains("scene \"Menu\" could not be loaded"));
        runtime.reset();
    }
}

}  // namespace
}  // namespace game_test
