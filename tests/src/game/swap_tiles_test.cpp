// The swap-tiles puzzle in the real scene: the task built from the tiles, the deal, the
// placement operations (put, attempt-to-put, swap, queries), selection and swap by taps
// with fingers and the mouse, the victory and the restart.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/core/log.h"
#include "tests/src/game/swap_tiles_scene.h"

namespace game_test {
namespace {

using SwapTilesTest = SwapTilesScene;
using Placement = GameSwapTiles::PlacementInBucket;

// The task pairs tile i's background (bucket i) with tile i's piece; the creation checks
// find nothing to report with real tiles.
TEST_F(SwapTilesTest, TaskIsBuiltFromTheTilesInIndexOrder) {
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Start(1));
    const auto& tiles = game->Tiles();
    ASSERT_EQ(tiles.size(), 12u);
    ASSERT_EQ(Count(), 12u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(Bucket(i), tiles[i]->Bg());
        EXPECT_EQ(Piece(i), tiles[i]->ClippedSprite());
        EXPECT_TRUE(game->IsSpriteInSolution(*Piece(i)));
        EXPECT_FALSE(game->IsSpriteInSolution(*Bucket(i)));
    }
    EXPECT_FALSE(log.contains("Duplicate"));
    EXPECT_FALSE(log.contains("was not found in the buckets array"));
    EXPECT_EQ(game->markedTileColor, (engine::Color{1, 0, 0, 1}));
    ExpectFreshDeal();
    EXPECT_FALSE(game->IsEachSpriteInCorrectBucket());
    EXPECT_TRUE(game->AreAllSpritesPlaced());
}

// Every deal puts each piece in a bucket of its own, at that bucket's slot; over many deals
// every piece comes to lie in every bucket (a deal that kept a piece from some bucket, or a
// bucket empty, would show), and no deal comes out solved.
TEST_F(SwapTilesTest, DealsPutEveryPieceInEveryBucketOverTime) {
    ASSERT_NO_FATAL_FAILURE(Start(77));
    const size_t n = Count();
    ASSERT_EQ(n, 12u);
    std::vector<std::vector<int>> seen(n, std::vector<int>(n, 0));
    for (int deal = 0; deal < 400; ++deal) {
        if (deal > 0) NewGame();
        ASSERT_NO_FATAL_FAILURE(ExpectFreshDeal());
        EXPECT_FALSE(game->IsEachSpriteInCorrectBucket()) << "deal " << deal;
        const std::vector<int> layout = Layout();
        for (size_t p = 0; p < n; ++p) {
            ASSERT_GE(layout[p], 0);
            ++seen[p][static_cast<size_t>(layout[p])];
        }
    }
    for (size_t p = 0; p < n; ++p)
        for (size_t b = 0; b < n; ++b) EXPECT_GT(seen[p][b], 0) << "piece " << p << ", bucket " << b;
}

// 2 x 2: never dealt solved, and every one of the 23 unsolved layouts comes up; a new game
// started with a piece selected leaves nothing tinted or selected.
TEST_F(SwapTilesTest, TwoByTwoDealsEveryUnsolvedLayoutAndNeverTheSolvedOne) {
    Select("Portraits", "0", 0);
    ASSERT_NO_FATAL_FAILURE(Start(5));
    ASSERT_EQ(Count(), 4u);
    std::map<std::vector<int>, int> seen;
    for (int round = 0; round < 400; ++round) {
        if (round < 4) {
            TapPiece(Piece(static_cast<size_t>(round)));
            ASSERT_EQ(game->SelectedSprite(), Piece(static_cast<size_t>(round)));
        }
        NewGame();
        ASSERT_NO_FATAL_FAILURE(ExpectFreshDeal());
        ++seen[Layout()];
    }
    EXPECT_EQ(seen.size(), 23u);
    EXPECT_EQ(seen.count({0, 1, 2, 3}), 0u);
}

// With a single piece every attempt comes out solved: exactly 100 draws are made and the
// solved layout stands; the player's first tap wins it.
TEST_F(SwapTilesTest, SinglePieceDealsOneHundredTimesAndTheFirstTapWins) {
    PuzzleSelection::selectedTheme = {"Portraits", {{1, 1}}};
    PuzzleSelection::selectedPictureName = "0";
    PuzzleSelection::difficulty = 0;
    ASSERT_NO_FATAL_FAILURE(Start(3));
    ASSERT_EQ(Count(), 1u);

    const std::mt19937 before = engine::random::generator();
    NewGame();
    const std::mt19937 after = engine::random::generator();
    engine::random::generator() = before;
    for (int i = 0; i < 100; ++i) engine::random::rangeInt(0, 1);
    EXPECT_TRUE(engine::random::generator() == after);
    EXPECT_TRUE(game->IsEachSpriteInCorrectBucket());
    EXPECT_FALSE(game->IsRoundWon());

    engine::LogCapture log;
    TapPiece(Piece(0));
    EXPECT_TRUE(game->IsRoundWon());
    EXPECT_EQ(log.count(kSwapVictorySound), 1);
}

// A touch-up alone (on empty space) also tests for the victory.
TEST_F(SwapTilesTest, SinglePieceIsAlsoWonByATouchUp) {
    PuzzleSelection::selectedTheme = {"Portraits", {{1, 1}}};
    PuzzleSelection::selectedPictureName = "0";
    ASSERT_NO_FATAL_FAILURE(Start(3));
    TapScreen({20, 20});  // below the field
    EXPECT_TRUE(game->IsRoundWon());
}

// Swap exchanges the placements and the pieces' current positions (not their slots), and
// plays the sound once, also for a piece with itself, which moves nothing.
TEST_F(SwapTilesTest, SwapExchangesPlacementsAndCurrentPositions) {
    ASSERT_NO_FATAL_FAILURE(Start(2));
    SpriteRenderer& a = *Piece(0);
    SpriteRenderer& b = *Piece(5);
    Placement* pa = game->GetPlacementOfSprite(a);
    Placement* pb = game->GetPlacementOfSprite(b);
    ASSERT_TRUE(pa && pb);
    SpriteRenderer* bucketA = pa->bucket.get();
    SpriteRenderer* bucketB = pb->bucket.get();
    const glm::vec3 offSlot = PosOf(&a) + glm::vec3(0.1f, -0.05f, -0.5f);
    game->SetClippedSpritePosition(a, offSlot);
    const glm::vec3 bAt = PosOf(&b);

    engine::LogCapture log;
    game->SwapSprites(a, b);
    EXPECT_EQ(game->GetPlacementOfSprite(a), pb);  // the same placement objects, changed
    EXPECT_EQ(game->GetPlacementOfSprite(b), pa);
    EXPECT_EQ(game->GetSpriteInBucket(*bucketA), &b);
    EXPECT_EQ(game->GetSpriteInBucket(*bucketB), &a);
    EXPECT_TRUE(Near(PosOf(&a), bAt));
    EXPECT_TRUE(Near(PosOf(&b), offSlot));
    EXPECT_EQ(log.count(kSwapSound), 1);

    const std::vector<int> layout = Layout();
    const glm::vec3 aAt = PosOf(&a);
    game->SwapSprites(a, a);
    EXPECT_EQ(Layout(), layout);
    EXPECT_TRUE(Near(PosOf(&a), aAt));
    EXPECT_EQ(log.count(kSwapSound), 2);
}

// Onto an occupied bucket the piece swaps with the occupant (onto its own: nothing moves,
// the sound plays); onto a bucket without placement it moves there silently and leaves its
// former bucket without one.
TEST_F(SwapTilesTest, AttemptToPutSwapsWithTheOccupantOrMovesIntoAnEmptyBucket) {
    ASSERT_NO_FATAL_FAILURE(Start(4));
    ArrangeSolvedBut(1, 2);
    engine::LogCapture log;
    game->AttemptToPutSpriteIntoBucket(*Piece(1), *Bucket(1));  // occupied by piece 2
    EXPECT_EQ(Layout(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(Near(PosOf(Piece(1)), Slot(1)));
    EXPECT_TRUE(Near(PosOf(Piece(2)), Slot(2)));
    EXPECT_EQ(log.count(kSwapSound), 1);

    game->AttemptToPutSpriteIntoBucket(*Piece(3), *Bucket(3));  // its own
    EXPECT_TRUE(Near(PosOf(Piece(3)), Slot(3)));
    EXPECT_EQ(log.count(kSwapSound), 2);

    // Only pieces 0 and 1 placed, in buckets 0 and 1: bucket 5 has no placement.
    (game->*(&SwapTilesSteps::RemoveAllSpritesFromBuckets))();
    (game->*(&SwapTilesSteps::PutSpriteIntoEmptyBucket))(*Piece(0), *Bucket(0));
    (game->*(&SwapTilesSteps::PutSpriteIntoEmptyBucket))(*Piece(1), *Bucket(1));
    EXPECT_FALSE(game->AreAllSpritesPlaced());
    Placement* p0 = game->GetPlacementOfSprite(*Piece(0));
    game->AttemptToPutSpriteIntoBucket(*Piece(0), *Bucket(5));
    EXPECT_EQ(game->GetPlacementOfSprite(*Piece(0)), p0);
    EXPECT_EQ(game->GetSpriteInBucket(*Bucket(5)), Piece(0));
    EXPECT_EQ(game->GetSpriteInBucket(*Bucket(0)), nullptr);
    EXPECT_TRUE(Near(PosOf(Piece(0)), Slot(5)));
    EXPECT_EQ(log.count(kSwapSound), 2);
    EXPECT_EQ(game->GetPlacementOfSprite(*Piece(7)), nullptr);
}

TEST_F(SwapTilesTest, PlacementPresenceComparesPiecesAndBucketsNotObjects) {
    ASSERT_NO_FATAL_FAILURE(Start(6));
    const Placement* p = game->GetPlacementOfSprite(*Piece(4));
    ASSERT_NE(p, nullptr);
    Placement fresh;
    fresh.sprite = Piece(4);
    fresh.bucket = p->bucket;
    EXPECT_TRUE(game->IsPlacemenetPresent(fresh));
    fresh.bucket = p->bucket.get() == Bucket(0) ? Bucket(1) : Bucket(0);
    EXPECT_FALSE(game->IsPlacemenetPresent(fresh));
    ArrangeSolvedBut(0, 11);
    EXPECT_FALSE(game->IsEachSpriteInCorrectBucket());
    game->SwapSprites(*Piece(0), *Piece(11));
    EXPECT_TRUE(game->IsEachSpriteInCorrectBucket());
}

// Tap A, tap B: they swap with one sound and nothing stays tinted. Tap A twice: tinted,
// then untinted, nothing moves, nothing sounds.
TEST_F(SwapTilesTest, TapSelectsAndASecondTapSwapsOrDeselects) {
    ASSERT_NO_FATAL_FAILURE(Start(8));
    SpriteRenderer* a = Piece(0);
    SpriteRenderer* b = Piece(6);
    const std::vector<int> before = Layout();
    const glm::vec3 aAt = PosOf(a), bAt = PosOf(b);
    engine::LogCapture log;

    TapPiece(a);
    EXPECT_EQ(game->SelectedSprite(), a);
    EXPECT_EQ(a->color, (engine::Color{1, 0, 0, 1}));
    TapPiece(a);
    EXPECT_EQ(game->SelectedSprite(), nullptr);
    EXPECT_EQ(a->color, engine::Color::white());
    EXPECT_EQ(Layout(), before);
    EXPECT_EQ(log.count("audio: one-shot"), 0);

    TapPiece(a);
    TapPiece(b);
    EXPECT_EQ(game->SelectedSprite(), nullptr);
    EXPECT_EQ(a->color, engine::Color::white());
    EXPECT_EQ(b->color, engine::Color::white());
    EXPECT_TRUE(Near(PosOf(a), bAt));
    EXPECT_TRUE(Near(PosOf(b), aAt));
    EXPECT_EQ(Layout()[0], before[6]);
    EXPECT_EQ(Layout()[6], before[0]);
    EXPECT_EQ(log.count(kSwapSound), 1);
}

// With a piece selected, a tap on empty space or on a bucket changes nothing: the
// selection and its tint stay, and the next tap on a piece swaps as usual. The mouse
// works like a finger.
TEST_F(SwapTilesTest, SelectionSurvivesTapsOnEmptySpaceAndBucketsAndTheMouseSwaps) {
    ASSERT_NO_FATAL_FAILURE(Start(10));
    SpriteRenderer* a = Piece(2);
    ClickMouse(ScreenOf(a));
    ASSERT_EQ(game->SelectedSprite(), a);
    const std::vector<int> before = Layout();
    engine::LogCapture log;
    TapScreen({20, 20});
    game->OnObjectTapped(Bucket(3)->object());
    game->OnObjectTapped(Bucket(game->Buckets().size() - 1)->object());
    EXPECT_EQ(game->SelectedSprite(), a);
    EXPECT_EQ(a->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(Layout(), before);
    EXPECT_EQ(log.count("audio: one-shot"), 0);

    ClickMouse(ScreenOf(Piece(9)));
    EXPECT_EQ(Layout()[2], before[9]);
    EXPECT_EQ(Layout()[9], before[2]);
    EXPECT_EQ(log.count(kSwapSound), 1);
}

class SwapVictoryTest : public SwapTilesScene {
protected:
    // Solved but for pieces 1 and 4 (ArrangeSolvedBut(1, 4) first); tapping them wins.
    void WinByTaps() {
        ASSERT_FALSE(game->IsRoundWon());
        TapPiece(Piece(1));
        ASSERT_FALSE(game->IsRoundWon());
        TapPiece(Piece(4));
        ASSERT_TRUE(game->IsRoundWon());
    }
    void WaitForSlide() {
        for (int i = 0; i < 120 && game->IsAnimationInProgress(); ++i) Step();
        ASSERT_FALSE(game->IsAnimationInProgress());
    }
};

// The completing tap wins at once; the tiles slide together with every piece in its own
// tile's bucket, so the picture is whole; touches change nothing until the next tap
// starts a new game.
TEST_F(SwapVictoryTest, CompletingTapWinsAndThePictureClosesUp) {
    ASSERT_NO_FATAL_FAILURE(Start(12));
    ArrangeSolvedBut(1, 4);
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(WinByTaps());
    EXPECT_EQ(log.count(kSwapSound), 1);
    EXPECT_EQ(log.count(kSwapVictorySound), 1);
    EXPECT_TRUE(game->IsAnimationInProgress());
    ASSERT_NO_FATAL_FAILURE(WaitForSlide());
    const float size = game->fieldSize.x / static_cast<float>(game->tilesColumns);
    for (size_t i = 0; i < Count(); ++i) {
        EXPECT_TRUE(Near(PosOf(Piece(i)), game->Tiles()[i]->BasePosition(), 1e-4f)) << i;
        EXPECT_FALSE(Bucket(i)->object().activeSelf());
    }
    EXPECT_NEAR(PosOf(Piece(1)).x - PosOf(Piece(0)).x, size, 1e-4f);

    // While won, a drag moves nothing.
    const glm::vec3 at = PosOf(Piece(0));
    engine::LogCapture during;
    Touch(engine::TouchPhase::Began, ScreenOf(Piece(0)));
    Touch(engine::TouchPhase::Moved, ScreenOf(Piece(0)) + glm::vec2(60, 0));
    EXPECT_EQ(game->DraggedSprite(), nullptr);
    EXPECT_TRUE(Near(PosOf(Piece(0)), at));
    Touch(engine::TouchPhase::Canceled, ScreenOf(Piece(0)) + glm::vec2(60, 0));
    EXPECT_FALSE(during.contains("OnCanceledTap"));
    EXPECT_TRUE(game->IsRoundWon());

    TapScreen({20, 20});
    EXPECT_FALSE(game->IsRoundWon());
    ExpectFreshDeal();
    EXPECT_FALSE(game->IsEachSpriteInCorrectBucket());
    for (size_t i = 0; i < Count(); ++i) EXPECT_TRUE(Bucket(i)->object().activeSelf());
}

// A tap during the slide starts a new game that stops the slide: the new deal keeps its
// base gap, its backgrounds and every piece on the slot of its bucket, and its pieces take
// taps at once.
TEST_F(SwapVictoryTest, AGameStartedDuringTheSlideKeepsItsGapsAndTakesTaps) {
    ASSERT_NO_FATAL_FAILURE(Start(14));
    ArrangeSolvedBut(1, 4);
    ASSERT_NO_FATAL_FAILURE(WinByTaps());
    Step(4);  // the slide has begun to close the gaps
    ASSERT_LT(game->CurrentSpacingScale(), game->BaseSpacingScale());
    TapScreen({20, 20});
    ASSERT_FALSE(game->IsRoundWon());
    EXPECT_FALSE(game->IsAnimationInProgress());
    StepSeconds(1.0);  // longer than the whole slide
    EXPECT_FLOAT_EQ(game->CurrentSpacingScale(), game->BaseSpacingScale());
    for (size_t i = 0; i < Count(); ++i) {
        EXPECT_FLOAT_EQ(game->Tiles()[i]->SpacingScale(), game->BaseSpacingScale());
        EXPECT_TRUE(Bucket(i)->object().activeSelf());
    }
    ASSERT_NO_FATAL_FAILURE(ExpectFreshDeal());
    TapPiece(Piece(0));
    EXPECT_EQ(game->SelectedSprite(), Piece(0));
}

// Every size the menu offers is won both ways through real input: by tapping each piece
// and then the piece in its bucket (fingers), and after the restart by dragging each piece
// onto the piece in its bucket (the mouse).
class SwapEverySizeTest : public SwapVictoryTest, public testing::WithParamInterface<int> {
protected:
    // Brings piece i home for every i in tile order; `move` swaps two pieces.
    template <class Move>
    void Solve(Move move) {
        for (size_t i = 0; i < Count(); ++i) {
            SpriteRenderer* occupant = game->GetSpriteInBucket(*Bucket(i));
            ASSERT_NE(occupant, nullptr);
            if (occupant == Piece(i)) continue;
            ASSERT_FALSE(game->IsRoundWon()) << "won before piece " << i;
            move(Piece(i), occupant);
            ASSERT_EQ(game->GetSpriteInBucket(*Bucket(i)), Piece(i)) << "piece " << i;
        }
        EXPECT_TRUE(game->IsRoundWon());
    }
};

TEST_P(SwapEverySizeTest, IsWonByTapsAndByDrags) {
    Select("Portraits", "3", GetParam());
    // A small window keeps the many frames cheap to draw.
    ASSERT_NO_FATAL_FAILURE(Start(40 + static_cast<std::uint64_t>(GetParam()), {270, 480}));
    const size_t side = static_cast<size_t>(GetParam()) + 2;
    ASSERT_EQ(Count(), side * side);
    Solve([&](SpriteRenderer* a, SpriteRenderer* b) {
        TapPiece(a);
        TapPiece(b);
    });
    ASSERT_NO_FATAL_FAILURE(WaitForSlide());
    TapScreen({20, 20});
    ASSERT_FALSE(game->IsRoundWon());
    Solve([&](SpriteRenderer* a, SpriteRenderer* b) { DragMouse(ScreenOf(a), ScreenOf(b), 6); });
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SwapEverySizeTest, testing::Range(0, 5));

}  // namespace
}  // namespace game_test
