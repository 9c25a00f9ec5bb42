// Degenerate input against the real game: fingers on one point, a window shrunk to one pixel
// and back, frames of no time and of a debugger pause, and time stopped in the middle of a
// turn or a slide. Nothing crashes, no value that is not finite reaches a subscriber or a
// transform, and the board keeps its invariants (tests/monkey/invariants.h) and plays on.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/sdl/sdl_render_device.h"
#include "src/input/touch_screen.h"
#include "tests/monkey/field_access.h"
#include "tests/reliability/game_fixture.h"

namespace {

using monkey::Puzzle;
using reliability::GameFixture;
using ::testing::IsEmpty;

class DegenerateInput : public GameFixture {
protected:
    // Into the puzzle with the grid, its invariants checked once at the load.
    void enter(Puzzle puzzle, glm::ivec2 grid) {
        std::string error;
        ASSERT_TRUE(driver->enterPuzzle(puzzle, grid, 1, error)) << error;
        ASSERT_THAT(checker.afterSceneLoad(engine()), IsEmpty());
    }
    engine::Input& input() { return harness->runtime().input(); }
    // Screen point (pixels, y up) of a component's object.
    glm::vec2 screenOf(const engine::Component& c) {
        const glm::vec3 s =
            engine::Camera::main(engine())->worldToScreenPoint(c.transform().position());
        return {s.x, s.y};
    }
    engine::Component* tile(Puzzle puzzle, size_t i) {
        const auto tiles = monkey::readComponents(*driver->game(puzzle), "tiles");
        return i < tiles.size() ? tiles[i] : nullptr;
    }
    // The first tile of the rotate puzzle that is not straight.
    size_t crookedTile() {
        const auto tiles = monkey::readComponents(*driver->game(Puzzle::Rotate), "tiles");
        for (size_t i = 0; i < tiles.size(); ++i)
            if (monkey::readInt(*tiles[i], "facing") != 0) return i;
        return 0;
    }
};

class FingersOnOnePoint : public DegenerateInput, public testing::WithParamInterface<Puzzle> {};

TEST_P(FingersOnOnePoint, RaiseNothingThatIsNotFiniteAndLeaveTheBoardWhole) {
    ASSERT_TRUE(start());
    enter(GetParam(), {3, 3});
    const glm::vec2 p = screenOf(*tile(GetParam(), 4));
    const glm::vec2 q = screenOf(*tile(GetParam(), 0));
    // Two fingers down on one point, moved together, pulled apart, brought back onto one
    // point and lifted; then three fingers that begin apart and meet.
    input().injectTouch(0, engine::TouchPhase::Began, p);
    input().injectTouch(1, engine::TouchPhase::Began, p);
    driver->frames(1);
    for (int i = 1; i <= 10; ++i) {
        const glm::vec2 m = p + (q - p) * (float(i) / 10);
        input().injectTouch(0, engine::TouchPhase::Moved, m);
        input().injectTouch(1, engine::TouchPhase::Moved, m);
        driver->frames(1);
    }
    input().injectTouch(1, engine::TouchPhase::Moved, p);
    driver->frames(1);
    input().injectTouch(1, engine::TouchPhase::Moved, q);
    driver->frames(1);
    input().injectTouch(0, engine::TouchPhase::Ended, q);
    input().injectTouch(1, engine::TouchPhase::Ended, q);
    driver->frames(2);
    for (int f = 0; f < 3; ++f)
        input().injectTouch(f, engine::TouchPhase::Began, q + glm::vec2(40 * f, 0));
    driver->frames(1);
    for (int f = 0; f < 3; ++f) input().injectTouch(f, engine::TouchPhase::Moved, p);
    driver->frames(1);
    for (int f = 0; f < 3; ++f)
        input().injectTouch(f, engine::TouchPhase::Moved, p + glm::vec2(0, 30));
    driver->frames(1);
    for (int f = 0; f < 3; ++f) input().injectTouch(f, engine::TouchPhase::Ended, p);
    driver->frames(30);
    EXPECT_GT(checker.probe().eventsSeen(), 0u);
    EXPECT_THAT(brokenInvariants(), IsEmpty());
    std::string error;
    ASSERT_TRUE(driver->solve(GetParam(), error)) << error;
    EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Puzzles, FingersOnOnePoint, testing::Values(Puzzle::Rotate, Puzzle::Swap),
                         [](const testing::TestParamInfo<Puzzle>& info) {
                             return std::string(monkey::puzzleScene(info.param));
                         });

TEST_F(DegenerateInput, AWindowResizedToOnePixelAndBackPlaysOn) {
    monkey::HarnessConfig config;
    config.windowed = true;
    ASSERT_TRUE(start(config));
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    enter(Puzzle::Rotate, {3, 3});
    const size_t i = crookedTile();
    const glm::vec2 tileOnScreen = screenOf(*tile(Puzzle::Rotate, i));

    SDL_SetWindowSize(window, 1, 1);
    harness->pumpEvents();
    driver->frames(2);
    EXPECT_EQ(harness->runtime().device().outputSize(), glm::ivec2(1, 1));
    // Taps on the one pixel, and where the tile was, reach nothing that breaks.
    driver->tap({0, 0});
    driver->tap(tileOnScreen);
    driver->frames(20);
    EXPECT_THAT(brokenInvariants(), IsEmpty());

    SDL_SetWindowSize(window, 540, 960);
    harness->pumpEvents();
    driver->frames(2);
    EXPECT_EQ(harness->runtime().device().outputSize(), glm::ivec2(540, 960));
    EXPECT_THAT(brokenInvariants(), IsEmpty());
    std::string error;
    ASSERT_TRUE(driver->solve(Puzzle::Rotate, error)) << error;
    ASSERT_TRUE(driver->backToMenu(error)) << error;
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(DegenerateInput, FramesOfNoTimeAndOfADebuggerPauseDuringATurnAndASlide) {
    monkey::HarnessConfig config;
    config.fixedStep = 0;  // real-time frames, each as long as the test says
    ASSERT_TRUE(start(config));
    enter(Puzzle::Rotate, {2, 2});
    engine::Component& game = *driver->game(Puzzle::Rotate);
    const size_t i = crookedTile();
    engine::Component& t = *tile(Puzzle::Rotate, i);
    const std::int64_t facing = monkey::readInt(t, "facing");

    driver->tap(screenOf(t));
    ASSERT_TRUE(monkey::readBool(game, "isRotating"));
    for (int f = 0; f < 200; ++f) harness->step(0.0);
    EXPECT_TRUE(monkey::readBool(game, "isRotating")) << "no time passed, so the turn goes on";
    EXPECT_THAT(brokenInvariants(), IsEmpty());
    for (double pause : {3600.0, 7 * 86400.0, 1e9}) {
        harness->step(pause);
        EXPECT_THAT(brokenInvariants(), IsEmpty()) << "after a frame of " << pause << " s";
        EXPECT_TRUE(std::isfinite(engine().time().time));
        EXPECT_LE(engine().time().deltaTime, engine().time().maximumDeltaTime);
    }
    for (int f = 0; f < 10; ++f) harness->step(3600.0);
    EXPECT_FALSE(monkey::readBool(game, "isRotating"));
    EXPECT_EQ(monkey::readInt(t, "facing"), (facing + 1) % 4) << "the turn ended a quarter on";

    // The slide after the victory, frozen by frames of no time and hurried by long ones.
    std::string error;
    for (size_t k = 0; k < 4; ++k) {
        engine::Component& other = *tile(Puzzle::Rotate, k);
        while (monkey::readInt(other, "facing") != 0) {
            driver->tap(screenOf(other));
            for (int f = 0; f < 20 && monkey::readBool(game, "isRotating"); ++f) harness->step(0.5);
        }
    }
    ASSERT_TRUE(monkey::readBool(game, "isRoundWon"));
    ASSERT_TRUE(monkey::readBool(game, "isAnimationInProgress"));
    for (int f = 0; f < 100; ++f) harness->step(0.0);
    EXPECT_TRUE(monkey::readBool(game, "isAnimationInProgress"));
    for (int f = 0; f < 20; ++f) harness->step(86400.0);
    EXPECT_FALSE(monkey::readBool(game, "isAnimationInProgress"));
    EXPECT_THAT(brokenInvariants(), IsEmpty());
    ASSERT_TRUE(driver->startNextGame(error)) << error;
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(DegenerateInput, TimeScaleZeroFreezesATurnAndASlideWithoutBreakingTheBoard) {
    ASSERT_TRUE(start());
    enter(Puzzle::Rotate, {2, 2});
    engine::Component& game = *driver->game(Puzzle::Rotate);
    const size_t i = crookedTile();
    engine::Component& t = *tile(Puzzle::Rotate, i);
    const std::int64_t facing = monkey::readInt(t, "facing");

    driver->tap(screenOf(t));
    driver->frames(3);  // part of the way round
    engine().time().timeScale = 0;
    driver->frames(300);
    EXPECT_TRUE(monkey::readBool(game, "isRotating"));
    EXPECT_EQ(monkey::readInt(t, "facing"), facing);
    // Taps on the other tiles are dropped while the turn waits.
    for (size_t k = 0; k < 4; ++k)
        if (k != i) driver->tap(screenOf(*tile(Puzzle::Rotate, k)));
    driver->frames(10);
    EXPECT_THAT(brokenInvariants(), IsEmpty());
    engine().time().timeScale = 1;
    ASSERT_TRUE(driver->runUntil([&] { return !monkey::readBool(game, "isRotating"); }, 60));
    EXPECT_EQ(monkey::readInt(t, "facing"), (facing + 1) % 4);
    EXPECT_THAT(brokenInvariants(), IsEmpty());

    // Solved, then the slide frozen half-way.
    std::string error;
    for (size_t k = 0; k < 4; ++k) {
        engine::Component& other = *tile(Puzzle::Rotate, k);
        while (monkey::readInt(other, "facing") != 0) {
            driver->tap(screenOf(other));
            ASSERT_TRUE(
                driver->runUntil([&] { return !monkey::readBool(game, "isRotating"); }, 60));
        }
    }
    ASSERT_TRUE(monkey::readBool(game, "isAnimationInProgress"));
    driver->frames(10);
    engine().time().timeScale = 0;
    driver->frames(300);
    EXPECT_TRUE(monkey::readBool(game, "isAnimationInProgress"));
    EXPECT_THAT(brokenInvariants(), IsEmpty());
    // The back key leaves a frozen game; the menu sets normal speed for the next one.
    input().injectKey(engine::Key::Escape, true);
    driver->frames(1);
    input().injectKey(engine::Key::Escape, false);
    ASSERT_TRUE(driver->runUntil([&] { return engine().sceneName() == "Menu"; }, 10));
    driver->frames(2);
    ASSERT_TRUE(driver->enterPuzzle(Puzzle::Rotate, {2, 2}, 2, error)) << error;
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    ASSERT_TRUE(driver->solve(Puzzle::Rotate, error)) << error;
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(DegenerateInput, TimeScaleZeroDuringADragOfTheSwapPuzzle) {
    ASSERT_TRUE(start());
    enter(Puzzle::Swap, {3, 3});
    engine::Component& game = *driver->game(Puzzle::Swap);
    const auto pieces = monkey::readComponents(game, "sprites");
    const glm::vec2 from = screenOf(*pieces[0]);
    const glm::vec2 to = screenOf(*pieces[8]);
    input().injectTouch(0, engine::TouchPhase::Began, from);
    driver->frames(1);
    for (int s = 1; s <= 10; ++s) {
        if (s == 5) engine().time().timeScale = 0;
        input().injectTouch(0, engine::TouchPhase::Moved, from + (to - from) * (float(s) / 10));
        driver->frames(1);
    }
    EXPECT_THAT(brokenInvariants(), IsEmpty()) << "the dragged piece alone is off its slot";
    input().injectTouch(0, engine::TouchPhase::Ended, to);
    driver->frames(5);
    EXPECT_THAT(brokenInvariants(), IsEmpty());
    engine().time().timeScale = 1;
    std::string error;
    ASSERT_TRUE(driver->solve(Puzzle::Swap, error)) << error;
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace

namespace {

// Not degenerate, but the quickest tap a player can give: the next game starts while the
// tiles of the last one still slide together.
class TapDuringTheSlide : public DegenerateInput, public testing::WithParamInterface<Puzzle> {};

TEST_P(TapDuringTheSlide, StartsANewGameOnAWholeBoard) {
    ASSERT_TRUE(start());
    enter(GetParam(), {3, 3});
    engine::Component& game = *driver->game(GetParam());
    std::string error;
    ASSERT_TRUE(driver->solve(GetParam(), error, false)) << error;
    driver->frames(6);  // the gaps are closing
    ASSERT_TRUE(monkey::readBool(game, "isAnimationInProgress"));
    ASSERT_TRUE(driver->startNextGame(error)) << error;
    EXPECT_THAT(brokenInvariants(), IsEmpty()) << "right after the tap";
    driver->frames(60);
    EXPECT_THAT(brokenInvariants(), IsEmpty()) << "once the slide is over";
    // The new game stopped the slide: it is played with its own gaps.
    EXPECT_FALSE(monkey::readBool(game, "isAnimationInProgress"));
    EXPECT_EQ(*monkey::readField(game, "spacingScale").as<double>(),
              *monkey::readField(game, "baseSpacingScale").as<double>());
    ASSERT_TRUE(driver->solve(GetParam(), error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Puzzles, TapDuringTheSlide, testing::Values(Puzzle::Rotate, Puzzle::Swap),
                         [](const testing::TestParamInfo<Puzzle>& info) {
                             return std::string(monkey::puzzleScene(info.param));
                         });

}  // namespace

namespace {

// The swap puzzle restarted while its tiles still slide together: the new game stops the
// slide, so taps on its pieces swap them at once and every piece keeps to its slot.
using SwapTapsAfterARestartDuringTheSlide = DegenerateInput;

TEST_F(SwapTapsAfterARestartDuringTheSlide, SwapAtOnceAndKeepEveryPieceOnItsSlot) {
    ASSERT_TRUE(start());
    enter(Puzzle::Swap, {2, 2});
    engine::Component& game = *driver->game(Puzzle::Swap);
    std::string error;
    ASSERT_TRUE(driver->solve(Puzzle::Swap, error, false)) << error;
    driver->frames(3);
    ASSERT_TRUE(monkey::readBool(game, "isAnimationInProgress"));
    ASSERT_TRUE(driver->startNextGame(error)) << error;
    EXPECT_FALSE(monkey::readBool(game, "isAnimationInProgress"));
    // Every pair of pieces tapped one after the other, until one of the swaps wins.
    const auto pieces = monkey::readComponents(game, "sprites");
    for (size_t a = 0; a < pieces.size(); ++a) {
        for (size_t b = 0; b < pieces.size(); ++b) {
            if (a == b || monkey::readBool(game, "isRoundWon")) continue;
            driver->tap(screenOf(*pieces[a]));
            driver->tap(screenOf(*pieces[b]));
            EXPECT_THAT(brokenInvariants(), IsEmpty());
            EXPECT_EQ(monkey::readComponent(game, "selectedSprite"), nullptr);
        }
    }
    ASSERT_TRUE(
        driver->runUntil([&] { return !monkey::readBool(game, "isAnimationInProgress"); }, 600));
    driver->frames(2);
    EXPECT_THAT(brokenInvariants(), IsEmpty());
}

}  // namespace

namespace {

// Found by the monkey (seed 5, event 30840 of a full-size run): a touch picks a piece up and
// ends over a UI element, so the game hears its touch-down and its tap but no touch-up; the
// tap swaps that piece with the selected one; the next touch-down put the picked-up piece
// back where it was picked up, onto the other piece's slot: two pieces in one bucket.
using APickedUpPieceSwappedByATap = DegenerateInput;

TEST_F(APickedUpPieceSwappedByATap, GoesBackToItsNewSlot) {
    ASSERT_TRUE(start());
    enter(Puzzle::Swap, {3, 3});
    engine::Component& game = *driver->game(Puzzle::Swap);
    auto* hub = engine::Object::as<TouchScreen>(*monkey::findComponent(engine(), "TouchScreen"));
    ASSERT_NE(hub, nullptr);
    const auto pieces = monkey::readComponents(game, "sprites");
    const glm::vec2 x = screenOf(*pieces[0]), y = screenOf(*pieces[1]);
    hub->OnTapEvent.Raise(glm::vec3(y, 0));        // selects y
    hub->OnTouchDownEvent.Raise(glm::vec3(x, 0));  // picks x up; its touch-up is never heard
    hub->OnTapEvent.Raise(glm::vec3(x, 0));        // swaps x and y
    ASSERT_EQ(monkey::readComponent(game, "selectedSprite"), nullptr);
    hub->OnTouchDownEvent.Raise(glm::vec3(y, 0));  // another touch: x goes back to its slot
    driver->frames(1);
    EXPECT_THAT(brokenInvariants(), IsEmpty());
}

}  // namespace
