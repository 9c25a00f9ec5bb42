// Dragging pieces in the real swap-tiles scene with injected touches and the mouse: the
// pick-up and the lift, following the finger only over colliders, the release rules
// (piece under the centre, then overlap, then buckets, else back silently), the canceled
// touch, the tap that a short drag also yields, a second finger, the victory by a drag and
// the hub subscriptions that follow the enabled state.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "tests/src/game/swap_tiles_scene.h"

namespace game_test {
namespace {

using engine::TouchPhase;

class SwapDragTest : public SwapTilesScene {
protected:
    // The 4 x 3 board of the scene, solved but for pieces 1 and 2 (bucket 1 holds piece 2
    // and bucket 2 holds piece 1), so the piece in each bucket is known.
    void StartKnown(std::uint64_t seed) {
        ASSERT_NO_FATAL_FAILURE(Start(seed));
        ASSERT_EQ(Count(), 12u);
        ArrangeSolvedBut(1, 2);
        known = Layout();
    }
    glm::vec2 Off(glm::vec2 p, float dx, float dy) const { return p + glm::vec2(dx, dy); }
    // World (x, y) under a screen point, z = 0.
    glm::vec3 WorldOf(glm::vec2 pixels) const {
        const glm::vec3 w = camera->screenToWorldPoint(glm::vec3(pixels, 0));
        return {w.x, w.y, 0};
    }
    glm::vec2 XY(glm::vec3 v) const { return {v.x, v.y}; }

    std::vector<int> known;
};

// The touch-down picks the piece up; the first drag step lifts it 0.5 towards the camera;
// it follows the finger one to one; dropped with its centre over another piece it takes
// that piece's slot and the other takes its slot, with one swap sound.
TEST_F(SwapDragTest, DropOntoAPieceSwapsWithItAndTheLiftIsUndone) {
    ASSERT_NO_FATAL_FAILURE(Start(21));
    SpriteRenderer* a = Piece(0);
    SpriteRenderer* b = Piece(7);
    const glm::vec3 aSlot = PosOf(a), bSlot = PosOf(b);
    const std::vector<int> before = Layout();
    engine::LogCapture log;

    const glm::vec2 from = ScreenOf(a), to = ScreenOf(b);
    Touch(TouchPhase::Began, from);
    EXPECT_EQ(game->DraggedSprite(), a);
    EXPECT_FALSE(game->HasDragged());
    const glm::vec2 mid = from + (to - from) * 0.4f;
    Touch(TouchPhase::Moved, from + (to - from) * 0.2f);
    Touch(TouchPhase::Moved, mid);
    EXPECT_TRUE(game->HasDragged());
    EXPECT_NEAR(PosOf(a).z, aSlot.z - 0.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(XY(PosOf(a)), XY(WorldOf(mid))), 0.0f, 1e-4f);
    for (int i = 5; i <= 10; ++i) Touch(TouchPhase::Moved, from + (to - from) * (i / 10.0f));
    Touch(TouchPhase::Ended, to);

    EXPECT_TRUE(Near(PosOf(a), bSlot));
    EXPECT_TRUE(Near(PosOf(b), aSlot));
    EXPECT_EQ(Layout()[0], before[7]);
    EXPECT_EQ(Layout()[7], before[0]);
    EXPECT_EQ(log.count(kSwapSound), 1);
    EXPECT_EQ(game->DraggedSprite(), nullptr);
    EXPECT_FALSE(game->HasDragged());
}

// Dropped over the gap between the pieces in buckets 1 and 2, touching both with its
// centre over neither, a piece swaps with the one that comes first in tile order (piece
// 1, which lies in bucket 2, to the right), not the one to the left. Dropped with its
// centre over piece 2 (bucket 1) while touching piece 1, it swaps with piece 2: the piece
// under the centre wins over an earlier one it only touches.
TEST_F(SwapDragTest, DropPrefersThePieceUnderTheCentreThenTheFirstTouchedInTileOrder) {
    struct Case {
        float fromBucket1;  // the drop point: this fraction of the way from slot 1 to slot 2
        size_t partner;     // the piece it swaps with
        int partnerBucket;  // where that piece lay
    };
    for (const Case c : {Case{0.5f, 1, 2}, Case{0.3f, 2, 1}}) {
        SCOPED_TRACE(c.fromBucket1);
        ASSERT_NO_FATAL_FAILURE(StartKnown(22));
        SpriteRenderer* a = Piece(8);
        const glm::vec3 drop = Slot(1) + (Slot(2) - Slot(1)) * c.fromBucket1;
        const glm::vec3 aSlot = PosOf(a);
        const glm::vec3 partnerSlot = Slot(static_cast<size_t>(c.partnerBucket));
        engine::LogCapture log;
        DragTouch(ScreenOf(a), ScreenOf(drop), 20);
        EXPECT_TRUE(Near(PosOf(a), partnerSlot));
        EXPECT_TRUE(Near(PosOf(Piece(c.partner)), aSlot));
        EXPECT_EQ(Layout()[8], c.partnerBucket);
        EXPECT_EQ(Layout()[c.partner], 8);
        EXPECT_EQ(log.count(kSwapSound), 1);
        runtime.reset();
    }
}

// Moved outwards from the left edge it touches no piece: a little, its centre stays over
// its own bucket; three quarters of a tile, its centre has left the board but it still
// touches its bucket. Either way it returns to its slot with the swap sound.
TEST_F(SwapDragTest, DropOnItsOwnBucketOnlyReturnsWithTheSound) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(23));
    SpriteRenderer* a = Piece(4);  // row 1, column 0
    const glm::vec3 slot = PosOf(a);
    const glm::vec2 from = ScreenOf(a);
    const float tile = game->fieldSize.x / static_cast<float>(game->tilesColumns);
    engine::LogCapture log;
    int sounds = 0;
    for (const float dx : {16.0f, 0.75f * tile * PixelsPerUnit()}) {
        Touch(TouchPhase::Began, from);
        for (int i = 1; i <= 8; ++i) Touch(TouchPhase::Moved, Off(from, -dx * i / 8.0f, 0));
        EXPECT_NEAR(slot.x - PosOf(a).x, dx / PixelsPerUnit(), 1e-4f);
        Touch(TouchPhase::Ended, Off(from, -dx, 0));
        EXPECT_TRUE(Near(PosOf(a), slot)) << dx;
        EXPECT_EQ(Layout(), known) << dx;
        EXPECT_EQ(log.count(kSwapSound), ++sounds) << dx;
    }
}

// Dragged below the board in small steps (the finger stays over the piece it drags), clear
// of every piece and bucket: it returns to its slot without a sound.
TEST_F(SwapDragTest, DropClearOfEverythingReturnsSilently) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(24));
    SpriteRenderer* a = Piece(9);  // bottom row
    const glm::vec3 slot = PosOf(a);
    const glm::vec2 from = ScreenOf(a);
    engine::LogCapture log;
    const glm::vec2 to = Off(from, 0, -220);
    Touch(TouchPhase::Began, from);
    for (int i = 1; i <= 22; ++i) Touch(TouchPhase::Moved, Off(from, 0, -10.0f * i));
    EXPECT_NEAR(glm::distance(XY(PosOf(a)), XY(WorldOf(to))), 0.0f, 1e-4f);
    Touch(TouchPhase::Ended, to);
    EXPECT_TRUE(Near(PosOf(a), slot));
    EXPECT_EQ(Layout(), known);
    EXPECT_EQ(log.count("audio: one-shot"), 0);
}

// A finger that jumps off the board leaves the piece standing; back over any collider the
// piece jumps to keep its offset from the finger, and drops there as usual.
TEST_F(SwapDragTest, PieceFollowsOnlyWhileTheFingerIsOverACollider) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(25));
    SpriteRenderer* a = Piece(9);
    SpriteRenderer* b = Piece(6);
    const glm::vec3 aSlot = PosOf(a), bSlot = PosOf(b);
    // Grab the piece a quarter of the way right of its centre: that offset is kept.
    const glm::vec2 grip = Off(ScreenOf(a), 30, 0);
    Touch(TouchPhase::Began, grip);
    Touch(TouchPhase::Moved, Off(grip, 0, -400));  // far below the board: nothing there
    EXPECT_TRUE(game->HasDragged());
    EXPECT_NEAR(glm::distance(XY(PosOf(a)), XY(aSlot)), 0.0f, 1e-5f);
    EXPECT_NEAR(PosOf(a).z, aSlot.z - 0.5f, 1e-5f);

    const glm::vec2 overB = Off(ScreenOf(b), 30, 0);
    Touch(TouchPhase::Moved, overB);
    EXPECT_NEAR(glm::distance(XY(PosOf(a)), XY(bSlot)), 0.0f, 1e-4f);
    Touch(TouchPhase::Ended, overB);
    EXPECT_TRUE(Near(PosOf(a), bSlot));
    EXPECT_TRUE(Near(PosOf(b), aSlot));
}

// A canceled touch puts the dragged piece back and logs "OnCanceledTap"; nothing swaps.
// The message comes also when nothing was picked up.
TEST_F(SwapDragTest, CanceledTouchPutsThePieceBackAndLogs) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(26));
    SpriteRenderer* a = Piece(0);
    const glm::vec3 slot = PosOf(a);
    const glm::vec2 from = ScreenOf(a), to = ScreenOf(Piece(5));
    engine::LogCapture log;
    Touch(TouchPhase::Began, from);
    for (int i = 1; i <= 6; ++i) Touch(TouchPhase::Moved, from + (to - from) * (i / 6.0f));
    Touch(TouchPhase::Canceled, to);
    EXPECT_EQ(log.count("OnCanceledTap"), 1);
    EXPECT_TRUE(Near(PosOf(a), slot));
    EXPECT_EQ(Layout(), known);
    EXPECT_EQ(log.count("audio: one-shot"), 0);
    EXPECT_EQ(game->DraggedSprite(), nullptr);

    Touch(TouchPhase::Began, {20, 20});
    Touch(TouchPhase::Canceled, {20, 20});
    EXPECT_EQ(log.count("OnCanceledTap"), 2);
}

// A drag whose touch is lifted or canceled over a UI element gets no touch-up or canceled
// event from the hub: the piece still goes back to its slot at once, and nothing swaps.
TEST_F(SwapDragTest, TouchEndingOverTheUIPutsThePieceBack) {
    for (TouchPhase end : {TouchPhase::Ended, TouchPhase::Canceled}) {
        SCOPED_TRACE(end == TouchPhase::Ended ? "lifted" : "canceled");
        ASSERT_NO_FATAL_FAILURE(StartKnown(28));
        engine::Object* button = engine().find("Canvas/Safe/TopBar/BtnHint");
        ASSERT_NE(button, nullptr);
        const glm::vec2 overUI = button->getComponent<engine::RectTransform>()->screenRect().center();
        SpriteRenderer* a = Piece(0);
        const glm::vec3 slot = PosOf(a);
        const glm::vec2 from = ScreenOf(a);
        engine::LogCapture log;
        Touch(TouchPhase::Began, from);
        for (int i = 1; i <= 6; ++i) Touch(TouchPhase::Moved, from + (overUI - from) * (i / 6.0f));
        ASSERT_TRUE(game->HasDragged());
        Touch(end, overUI);
        Step();
        EXPECT_TRUE(Near(PosOf(a), slot));
        EXPECT_EQ(game->DraggedSprite(), nullptr);
        EXPECT_FALSE(game->HasDragged());
        EXPECT_EQ(Layout(), known);
        EXPECT_EQ(log.count("audio: one-shot"), 0);
        runtime.reset();
    }
}

// A drag that ends within the tap tolerance of its start also taps: the tap selects the
// piece, the last drag step clears the selection, and the touch-up drops the piece over
// its own bucket.
TEST_F(SwapDragTest, DragEndingNearItsStartTapsThenDeselectsAndDrops) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(27));
    SpriteRenderer* a = Piece(5);
    const glm::vec3 slot = PosOf(a);
    const glm::vec2 from = ScreenOf(a);
    engine::LogCapture log;
    Touch(TouchPhase::Began, from);
    Touch(TouchPhase::Moved, Off(from, 20, 0));
    Touch(TouchPhase::Moved, Off(from, 3, 0));
    Touch(TouchPhase::Ended, Off(from, 3, 0));
    EXPECT_EQ(game->SelectedSprite(), nullptr);
    EXPECT_EQ(a->color, engine::Color::white());
    EXPECT_TRUE(Near(PosOf(a), slot));
    EXPECT_EQ(Layout(), known);
    EXPECT_EQ(log.count(kSwapSound), 1);
}

// A tap selection goes at the first drag step of any touch.
TEST_F(SwapDragTest, FirstDragStepClearsATapSelection) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(28));
    TapPiece(Piece(3));
    ASSERT_EQ(game->SelectedSprite(), Piece(3));
    const glm::vec2 from = ScreenOf(Piece(10));
    Touch(TouchPhase::Began, from);
    EXPECT_EQ(Piece(3)->color, (engine::Color{1, 0, 0, 1}));
    Touch(TouchPhase::Moved, Off(from, 0, 30));
    EXPECT_EQ(game->SelectedSprite(), nullptr);
    EXPECT_EQ(Piece(3)->color, engine::Color::white());
    Touch(TouchPhase::Ended, Off(from, 0, 30));
}

// A second finger's touch-down starts the drag state afresh from its own point; the piece
// the first finger was dragging goes back to its slot rather than being left lifted where
// the finger had taken it.
TEST_F(SwapDragTest, SecondFingerRestartsTheDragAndTheFirstPieceGoesBack) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(29));
    SpriteRenderer* a = Piece(0);
    SpriteRenderer* b = Piece(11);
    const glm::vec3 aSlot = PosOf(a);
    const glm::vec2 from = ScreenOf(a);
    Touch(TouchPhase::Began, from, 1);
    Touch(TouchPhase::Moved, Off(from, 40, -40), 1);
    ASSERT_FALSE(Near(PosOf(a), aSlot));
    Touch(TouchPhase::Began, ScreenOf(b), 2);
    EXPECT_EQ(game->DraggedSprite(), b);
    EXPECT_FALSE(game->HasDragged());
    EXPECT_TRUE(Near(PosOf(a), aSlot));
    Touch(TouchPhase::Ended, ScreenOf(b), 2);
    Touch(TouchPhase::Moved, Off(from, 80, -80), 1);
    Touch(TouchPhase::Ended, Off(from, 80, -80), 1);
    EXPECT_TRUE(Near(PosOf(a), aSlot));
    EXPECT_EQ(Layout(), known);
}

// The mouse drags like a finger; the drop that completes the picture wins at once, and
// later touches only restart through the game base.
TEST_F(SwapDragTest, MouseDragThatCompletesThePictureWins) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(30));
    engine::LogCapture log;
    DragMouse(ScreenOf(Piece(2)), ScreenOf(Piece(1)), 15);
    EXPECT_TRUE(game->IsEachSpriteInCorrectBucket());
    EXPECT_TRUE(game->IsRoundWon());
    EXPECT_EQ(log.count(kSwapSound), 1);
    EXPECT_EQ(log.count(kSwapVictorySound), 1);
    DragMouse(ScreenOf(Piece(3)), ScreenOf(Piece(4)), 15);
    EXPECT_EQ(log.count(kSwapSound), 1);
    EXPECT_TRUE(game->IsRoundWon());
}

// Disabled, the puzzle leaves the hub's drag, touch-down, touch-up and canceled-tap lists
// (the game base's own touch-down handler stays); enabled again, it is back in each once.
TEST_F(SwapDragTest, SubscriptionsFollowTheEnabledState) {
    ASSERT_NO_FATAL_FAILURE(StartKnown(31));
    const size_t drag = hub->OnDragEvent.Count(), down = hub->OnTouchDownEvent.Count(),
                 up = hub->OnTouchUpEvent.Count(), cancel = hub->OnCanceledTapEvent.Count();
    game->setEnabled(false);
    EXPECT_EQ(hub->OnDragEvent.Count(), drag - 1);
    EXPECT_EQ(hub->OnTouchDownEvent.Count(), down - 1);
    EXPECT_EQ(hub->OnTouchUpEvent.Count(), up - 1);
    EXPECT_EQ(hub->OnCanceledTapEvent.Count(), cancel - 1);
    const glm::vec2 from = ScreenOf(Piece(0));
    DragTouch(from, ScreenOf(Piece(5)));
    EXPECT_EQ(Layout(), known);
    game->setEnabled(true);
    EXPECT_EQ(hub->OnDragEvent.Count(), drag);
    EXPECT_EQ(hub->OnTouchDownEvent.Count(), down);
    EXPECT_EQ(hub->OnTouchUpEvent.Count(), up);
    EXPECT_EQ(hub->OnCanceledTapEvent.Count(), cancel);
    DragTouch(from, ScreenOf(Piece(5)));
    EXPECT_EQ(Layout()[0], known[5]);
}

}  // namespace
}  // namespace game_test
