// The rotate-tiles puzzle with its configured fields left unset or out of range, on a bare
// object: validation reports them, nothing is built, and nothing that follows crashes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "src/game/game_rotate_tiles.h"

namespace game_test {
namespace {

using Games::RotateTiles::GameRotateTiles;

struct Config {
    int columns, rows;
    const char* expected;  // a line the creation must log
};

class UnsetFieldsTest : public testing::TestWithParam<Config> {};

TEST_P(UnsetFieldsTest, NothingIsBuiltAndNothingCrashes) {
    const Config c = GetParam();
    engine::Engine e;
    e.setFixedStep(1.0 / 60);
    e.addSubsystem(std::make_unique<engine::Input>());
    engine::LogCapture log;
    engine::Scene staging("s", &e, false);
    engine::Object& cam = staging.createObject("Main Camera");
    auto& hub = cam.addComponent<TouchScreen>();
    cam.addComponent<engine::AudioSource>();
    auto& game = cam.addComponent<GameRotateTiles>();
    game.tilesColumns = c.columns;
    game.tilesRows = c.rows;
    e.adopt(staging.release(cam));
    e.step();

    EXPECT_TRUE(log.contains(c.expected)) << c.expected;
    EXPECT_TRUE(log.contains("templateTile is null in GameRotateTiles on object Main Camera"));
    for (const auto& tile : game.Tiles()) EXPECT_EQ(tile, nullptr);
    game.ToggleHint();
    hub.OnTapEvent.Raise(glm::vec3(10, 10, 0));
    hub.OnTouchDownEvent.Raise(glm::vec3(10, 10, 0));
    e.step();
    EXPECT_FALSE(game.IsRoundWon());
}

INSTANTIATE_TEST_SUITE_P(
    Grids, UnsetFieldsTest,
    testing::Values(Config{4, 3, "imgHint is null in GameRotateTiles on object Main Camera"},
                    Config{0, 3, "tilesColumns is 0 in GameRotateTiles on object Main Camera"},
                    Config{-2, -3, "tilesRows is -3 in GameRotateTiles on object Main Camera"},
                    Config{100000, 100000, "a board of 100000 x 100000 tiles is too large"}));

}  // namespace
}  // namespace game_test
