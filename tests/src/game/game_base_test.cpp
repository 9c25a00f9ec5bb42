// The game base on its own: a minimal puzzle on the camera's object in a plain engine, with
// the hub's events raised directly. Covers the tap road (UI test, camera, point query), the
// restart after a victory, the touch-down gate and the lingering wait.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "src/game/game.h"

namespace game_test {

// Records what reaches the puzzle's hooks.
class ProbeGame : public Games::Game {
    ENGINE_COMPONENT(ProbeGame, Games::Game)
public:
    void OnObjectTapped(engine::Object& obj) override { tapped.push_back(&obj); }
    void Win() { WinGame(); }
    void StartLinger(float seconds, bool* done) { startRoutine(Linger(this, seconds, done)); }

    std::vector<engine::Object*> tapped;
    int newGames = 0;
    int touchDowns = 0;

protected:
    void StartNewGame() override { ++newGames; }
    bool AreVictoryConditionsMet() override { return false; }
    void HandleOnTouchDownEvent(glm::vec3) override { ++touchDowns; }

private:
    static engine::Routine Linger(ProbeGame* self, float seconds, bool* done) {
        co_await self->LingerAndPauseIfNonInteractable(seconds);
        *done = true;
    }
};

ENGINE_DEFINE_COMPONENT(ProbeGame)
void ProbeGame::describe(engine::ClassBuilder<ProbeGame>&) {}

namespace {

// Camera at (0, 0, -10) showing 10 world units of height on 540 x 960 pixels; a collider of
// 6 x 6 at the centre; a 100 x 100 pixel image at the screen's centre on a canvas that is
// not the hub's root canvas, so the hub would let touches on it through.
class GameBaseTest : public testing::Test {
protected:
    GameBaseTest() {
        e.setFixedStep(1.0 / 60);
        e.addSubsystem(std::make_unique<engine::Input>());
        auto& ui = e.addSubsystem(std::make_unique<engine::UISystem>());
        ui.setScreenSize({540, 960});
        e.addSubsystem(std::make_unique<engine::Physics2D>(e));

        engine::Object& canvasObject = e.createObject("Canvas");
        canvasObject.addComponent<engine::Canvas>();
        canvasObject.addComponent<engine::GraphicRaycaster>();
        engine::Object& panel = e.createObject("Panel", &canvasObject);
        panel.addComponent<engine::RectTransform>().sizeDelta = {200, 200};
        panel.addComponent<engine::Image>();

        board = &e.createObject("Board");
        board->addComponent<engine::BoxCollider2D>().size = {6, 6};

        engine::Scene staging("s", &e, false);
        engine::Object& cam = staging.createObject("Main Camera");
        cam.transform().setLocalPosition({0, 0, -10});
        cam.addComponent<engine::Camera>();
        hub = &cam.addComponent<TouchScreen>();
        cam.addComponent<engine::AudioSource>();
        game = &cam.addComponent<ProbeGame>();
        e.adopt(staging.release(cam));
        e.step();
    }
    void Tap(glm::vec2 pixels) { hub->OnTapEvent.Raise(glm::vec3(pixels, 0)); }

    engine::Engine e;
    engine::Object* board = nullptr;
    TouchScreen* hub = nullptr;
    ProbeGame* game = nullptr;
    const glm::vec2 overUi{270, 480}, besideUi{270, 300}, emptySpace{10, 10};
};

TEST_F(GameBaseTest, FirstFrameStartsANewGame) {
    EXPECT_EQ(game->newGames, 1);
    EXPECT_FALSE(game->IsRoundWon());
    EXPECT_TRUE(game->IsInteractable());
}

TEST_F(GameBaseTest, TapsReachTheColliderUnderThemUnlessOverUi) {
    Tap(overUi);
    Tap(emptySpace);
    EXPECT_TRUE(game->tapped.empty());
    Tap(besideUi);
    ASSERT_EQ(game->tapped.size(), 1u);
    EXPECT_EQ(game->tapped[0], board);
}

// After a victory any tap starts a new game, one over the UI too; the tap after that is an
// ordinary tap again. Touch-downs reach the puzzle only while it is interactable.
TEST_F(GameBaseTest, AfterAVictoryTheNextTapRestarts) {
    hub->OnTouchDownEvent.Raise(glm::vec3(besideUi, 0));
    EXPECT_EQ(game->touchDowns, 1);
    game->Win();
    EXPECT_TRUE(game->IsRoundWon());
    EXPECT_FALSE(game->IsInteractable());
    hub->OnTouchDownEvent.Raise(glm::vec3(besideUi, 0));
    EXPECT_EQ(game->touchDowns, 1);

    Tap(overUi);
    EXPECT_EQ(game->newGames, 2);
    EXPECT_FALSE(game->IsRoundWon());
    EXPECT_TRUE(game->tapped.empty());
    Tap(besideUi);
    EXPECT_EQ(game->newGames, 2);
    EXPECT_EQ(game->tapped.size(), 1u);
}

TEST_F(GameBaseTest, AGameDestroyedOnItsOwnLeavesTheHubsLists) {
    const size_t taps = hub->OnTapEvent.Count(), downs = hub->OnTouchDownEvent.Count();
    e.destroy(*game);
    e.step();
    EXPECT_EQ(hub->OnTapEvent.Count(), taps - 1);
    EXPECT_EQ(hub->OnTouchDownEvent.Count(), downs - 1);
    Tap(besideUi);  // reaches nobody
}

// Started while the game is won, the wait goes on in 1-second steps and ends at the first
// check after the next new game.
TEST_F(GameBaseTest, LingerWaitsUntilTheGameIsInteractableAgain) {
    game->Win();
    bool done = false;
    game->StartLinger(0.5f, &done);
    for (int i = 0; i < 180; ++i) e.step();
    EXPECT_FALSE(done);
    Tap(emptySpace);  // restarts
    const double restarted = e.time().time;
    while (!done && e.time().time < restarted + 2.0) e.step();
    EXPECT_TRUE(done);
    EXPECT_LE(e.time().time - restarted, 1.0 + 1.0 / 60 + 1e-6);
}

TEST_F(GameBaseTest, LingerEndsAfterItsWaitWhenThePlayIsOn) {
    bool done = false;
    game->StartLinger(0.5f, &done);
    for (int i = 0; i < 29; ++i) e.step();
    EXPECT_FALSE(done);
    for (int i = 0; i < 3; ++i) e.step();
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace game_test
