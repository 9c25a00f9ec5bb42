// The swap-tiles puzzle with its configured fields left unset, on a bare object: validation
// reports them, no task is built, and taps, drags and cancels that follow crash nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_2d.h"
#include "src/game/game_swap_tiles.h"

namespace game_test {
namespace {

using Games::SwapTiles::GameSwapTiles;

// Puts the touch hub and the puzzle on one camera object with nothing configured, hands it to the
// engine, then raises the hub's events by hand. The log capture has to exist before the object is
// adopted, or messages written during creation would be missed. The touches come after the first
// step, so they meet a game that has already found its fields unset.
TEST(SwapUnsetFieldsTest, NothingIsBuiltAndNoTouchCrashes) {
    engine::Engine e;
    e.setFixedStep(1.0 / 60);
    e.addSubsystem(std::make_unique<engine::Input>());
    e.addSubsystem(std::make_unique<engine::Physics2D>(e));
    engine::LogCapture log;
    engine::Scene staging("s", &e, false);
    engine::Object& cam = staging.createObject("Main Camera");
    auto& hub = cam.addComponent<TouchScreen>();
    cam.addComponent<engine::AudioSource>();
    auto& game = cam.addComponent<GameSwapTiles>();
    e.adopt(staging.release(cam));
    e.step();

    EXPECT_TRUE(log.contains("templateTile is null in GameSwapTiles on object Main Camera"));
    EXPECT_TRUE(log.contains("audioSwapTile is null in GameSwapTiles on object Main Camera"));
    EXPECT_FALSE(log.contains("Duplicate"));
    EXPECT_TRUE(game.Sprites().empty());
    EXPECT_TRUE(game.Buckets().empty());
    EXPECT_TRUE(game.CurPlacement().empty());

    const glm::vec3 p(10, 10, 0);
    hub.OnTouchDownEvent.Raise(p);
    hub.OnDragEvent.Raise(glm::vec3(5, 0, 0), p);
    hub.OnCanceledTapEvent.Raise();
    hub.OnTouchDownEvent.Raise(p);
    hub.OnTapEvent.Raise(p);
    hub.OnTouchUpEvent.Raise(p);
    // Called directly with the camera, an object that is no tile, so the handler also has to cope
    // with an unknown target.
    game.OnObjectTapped(cam);
    e.step();
    EXPECT_EQ(game.DraggedSprite(), nullptr);
    EXPECT_EQ(game.SelectedSprite(), nullptr);
    // The logged name shows that the cancel was acted on, so the null results above do not merely
    // come from a game that heard nothing.
    EXPECT_TRUE(log.contains("OnCanceledTap"));
}

}  // namespace
}  // namespace game_test
