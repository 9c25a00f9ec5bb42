// The monkey runs are only as good as their checks: each invariant of
// tests/monkey/invariants.h, broken on purpose in the real game, is reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "src/game/game_swap_tiles.h"
#include "src/game/tile.h"
#include "src/input/touch_screen.h"
#include "tests/monkey/field_access.h"
#include "tests/reliability/game_fixture.h"

namespace {

using monkey::Puzzle;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test starts from a board with no reports, breaks one thing through a handle into the live
// game, then looks for the matching phrase. Contains lets other reports stand beside the expected
// one, since one breakage can trip several checks.
class InvariantChecks : public reliability::GameFixture {
protected:
    // Calls afterSceneLoad after the start and again after the puzzle is entered, because the
    // periodic counts are held against the last load. The closing check ties any later report to
    // what the test itself changed.
    void enter(Puzzle puzzle) {
        ASSERT_TRUE(start());
        ASSERT_THAT(checker.afterSceneLoad(engine()), IsEmpty());
        std::string error;
        ASSERT_TRUE(driver->enterPuzzle(puzzle, {3, 3}, 0, error)) << error;
        ASSERT_THAT(checker.afterSceneLoad(engine()), IsEmpty());
        ASSERT_THAT(brokenInvariants(), IsEmpty());
    }
    // Valid only once enter() has brought up the same puzzle, as the driver's pointer is
    // dereferenced as it comes.
    engine::Component& game(Puzzle p) { return *driver->game(p); }
};

// Empty handlers: only their presence in a handler list matters. Their signatures match the two
// events they are added to.
struct Listener {
    void OnTap(glm::vec3) {}
    void OnChanged() {}
};

TEST_F(InvariantChecks, ATileTurnedOffItsFacing) {
    enter(Puzzle::Rotate);
    engine::Component* tile = monkey::readComponents(game(Puzzle::Rotate), "tiles")[4];
    // Turns the transform alone. The facing the tile has recorded stays as it was, so what is
    // shown and what is recorded part ways.
    tile->transform().rotateLocal(glm::vec3(0, 0, 1), 10);
    EXPECT_THAT(brokenInvariants(), Contains(HasSubstr("resting tiles do not show their facing")));
}

TEST_F(InvariantChecks, APieceOffItsSlotAndATintWithoutASelection) {
    enter(Puzzle::Swap);
    const auto pieces = monkey::readComponents(game(Puzzle::Swap), "sprites");
    // One nudge gives two of the reports below: the piece rests at no slot, and the bucket it left
    // holds none.
    pieces[2]->transform().translate(glm::vec3(0.1f, 0, 0));
    auto* tinted = engine::Object::as<engine::SpriteRenderer>(*pieces[5]);
    ASSERT_NE(tinted, nullptr);
    tinted->color = engine::Color(1, 0, 0, 1);
    // Read once, so all three phrases must come out of a single pass over the same broken board.
    const std::vector<std::string> broken = brokenInvariants();
    EXPECT_THAT(broken, Contains(HasSubstr("at no bucket's slot")));
    EXPECT_THAT(broken, Contains(HasSubstr("buckets hold no piece")));
    EXPECT_THAT(broken, Contains(HasSubstr("is tinted but not selected")));
}

TEST_F(InvariantChecks, APlacementRecordThatDisagreesWithTheBoard) {
    enter(Puzzle::Swap);
    auto* swap = engine::Object::as<Games::SwapTiles::GameSwapTiles>(game(Puzzle::Swap));
    ASSERT_NE(swap, nullptr);
    // Two placements exchange their pieces in the record only: every piece still rests on a
    // bucket's slot, but not on the one the record gives it.
    auto& a = *swap->CurPlacement()[0];
    // References into the game's own record, not copies: the swap below changes what the game
    // believes while no transform moves.
    auto& b = *swap->CurPlacement()[1];
    std::swap(a.sprite, b.sprite);
    EXPECT_THAT(brokenInvariants(), Contains(HasSubstr("but rests at")));
    std::swap(a.sprite, b.sprite);
    // The report must vanish with its cause, and the second breakage then starts from a consistent
    // record.
    ASSERT_THAT(brokenInvariants(), IsEmpty());
    // One piece recorded in two buckets.
    const auto kept = b.sprite;
    // The piece of the first placement is now recorded twice and the piece in `kept` nowhere.
    b.sprite = a.sprite;
    EXPECT_THAT(brokenInvariants(), Contains(HasSubstr("times")));
    b.sprite = kept;
}

TEST_F(InvariantChecks, ARotateBoardSolvedBehindTheGamesBackIsAMissedVictory) {
    enter(Puzzle::Rotate);
    // With every tile at ANGLE_0 the board counts as solved. Setting the facings directly skips
    // the game's own victory test, so the round is not marked as won.
    for (engine::Component* c : monkey::readComponents(game(Puzzle::Rotate), "tiles"))
        engine::Object::as<Games::Tile>(*c)->SetCurFacing(Games::Tile::Facing::ANGLE_0);
    EXPECT_THAT(brokenInvariants(), Contains(HasSubstr("GameRotateTiles: the board is solved")));
}

TEST_F(InvariantChecks, ASwapBoardSolvedOrUnsolvedBehindTheGamesBack) {
    enter(Puzzle::Swap);
    // Sprites and buckets are paired by index: the board is solved when sprite i lies in bucket i,
    // for all nine of a 3x3 board.
    auto* swap = engine::Object::as<Games::SwapTiles::GameSwapTiles>(game(Puzzle::Swap));
    ASSERT_NE(swap, nullptr);
    // Every piece moved into its own bucket without a victory test: a missed victory.
    for (size_t i = 0; i < swap->Sprites().size(); ++i)
        swap->AttemptToPutSpriteIntoBucket(*swap->Sprites()[i], *swap->Buckets()[i]);
    EXPECT_THAT(brokenInvariants(),
                Contains(HasSubstr("GameSwapTiles: the board is solved and has settled")));
    // Won and settled, then two pieces swapped: a victory the board no longer shows.
    swap->OnObjectTapped(swap->Buckets()[0]->object());  // a tap that tests the board
    driver->frames(120);                                 // the tiles slide together
    std::string error;
    // The board has to settle first, so that the empty check below is not made in the middle of
    // the victory effects.
    ASSERT_TRUE(driver->waitForEffectsToEnd(error)) << error;
    // The second half needs a recorded victory; without it, an unsolved board would be nothing to
    // report.
    ASSERT_TRUE(monkey::readBool(*swap, "isRoundWon"));
    ASSERT_THAT(brokenInvariants(), IsEmpty());
    // Sprites 0 and 1 now lie in each other's buckets while isRoundWon stays set, the reverse of
    // the missed victory above.
    swap->SwapSprites(*swap->Sprites()[0], *swap->Sprites()[1]);
    EXPECT_THAT(brokenInvariants(), Contains(HasSubstr("but the board is not solved")));
}

TEST_F(InvariantChecks, AHandlerListThatGrows) {
    enter(Puzzle::Rotate);
    Listener listener;
    auto* hub = engine::Object::as<TouchScreen>(*monkey::findComponent(engine(), "TouchScreen"));
    // One handler more than the count taken after the puzzle's load is enough for a report.
    hub->OnTapEvent.Add(&listener, &Listener::OnTap);
    EXPECT_THAT(brokenInvariants(), Contains(HasSubstr("the handler lists hold")));
    hub->OnTapEvent.Remove(&listener, &Listener::OnTap);
    // This list belongs to the settings class and not to an engine, so the local listener has to
    // be removed before it goes out of scope.
    Audio::Settings::onSoundSettingChanged.Add(&listener, &Listener::OnChanged);
    EXPECT_THAT(brokenInvariants(), Contains(HasSubstr("sound listeners")));
    Audio::Settings::onSoundSettingChanged.Remove(&listener, &Listener::OnChanged);
    EXPECT_THAT(brokenInvariants(), IsEmpty());
}

TEST_F(InvariantChecks, AMissingSingletonAndObjectsLeftOverAfterALoad) {
    enter(Puzzle::Rotate);
    engine().destroy(monkey::findComponent(engine(), "RandomAudiotrackPlayer")->object());
    // A frame passes between the destroy and the check, so that the player is gone when the live
    // ones are counted.
    driver->frames(1);
    EXPECT_THAT(brokenInvariants(), Contains(HasSubstr("0 live RandomAudiotrackPlayer")));
    // The menu brings the next player; an object kept across loads stays behind as well.
    engine::Object& stray = engine().createObject("Stray");
    // Exempt from the clearing at a scene load, so the object is still there when the menu's
    // objects are counted against the first load.
    engine().dontDestroyOnLoad(stray);
    std::string error;
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    EXPECT_THAT(checker.afterSceneLoad(engine()),
                Contains(HasSubstr("objects live; the first load had")));
}

TEST_F(InvariantChecks, ValuesThatAreNotFinite) {
    enter(Puzzle::Rotate);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto* hub = engine::Object::as<TouchScreen>(*monkey::findComponent(engine(), "TouchScreen"));
    // One NaN beside a finite 1.0 is enough: a raised value is reported if either part is not
    // finite.
    hub->OnPinchEvent.Raise(nan, 1.0f);
    // Only x is NaN. Both faults are in place before the single check, which must name each of
    // them.
    engine().find("Canvas")->transform().setLocalPosition(glm::vec3(nan, 0, 0));
    const std::vector<std::string> broken = brokenInvariants();
    EXPECT_THAT(broken, Contains(HasSubstr("OnPinchEvent raised a value that is not finite")));
    EXPECT_THAT(broken, Contains(HasSubstr("the transform of Canvas is not finite")));
}

}  // namespace
