// The won picture looks like the picture: a rotate puzzle solved by real taps at several
// window sizes and grid sizes, captured after the gaps have closed, shows no pixel of the
// background colour along any seam between two tiles (no crack, no background line).
//
// PT_LAYOUT_SHOTS=DIR keeps every capture there as a PNG, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/image_data.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_render_device.h"
#include "src/game/board_layout.h"
#include "tests/src/game/rotate_tiles_scene.h"

namespace game_test {
namespace {

struct SeamCase {
    glm::ivec2 size;
    int difficulty;  // 0 = 2 x 2, 1 = 3 x 3, 4 = 6 x 6
};

class SeamTest : public RotateTilesScene, public testing::WithParamInterface<SeamCase> {
protected:
    // Deals, then turns every tile straight but the first and solves the round with a tap.
    void SolveByOneTap() {
        std::vector<Tile*> tiles = Tiles();
        ASSERT_FALSE(tiles.empty());
        for (Tile* t : tiles) t->SetCurFacing(Facing::ANGLE_0);
        tiles[0]->SetCurFacing(Facing::ANGLE_270);
        TurnTile(*tiles[0]);
        ASSERT_TRUE(game->IsRoundWon());
        StepSeconds(1.5);  // the gaps close in about half a second
        ASSERT_FALSE(game->IsAnimationInProgress());
    }
};

bool IsBackground(const engine::ImageData& image, int x, int y, const engine::Color& bg) {
    const std::uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
    const auto near = [](std::uint8_t v, float c) { return std::abs(v - c * 255.0f) <= 10.0f; };
    return near(p[0], bg.r) && near(p[1], bg.g) && near(p[2], bg.b);
}

TEST_P(SeamTest, TheWonPictureHasNoBackgroundAlongItsSeams) {
    const SeamCase c = GetParam();
    Select("Portraits", "0", c.difficulty);
    ASSERT_NO_FATAL_FAILURE(Start(3, c.size));
    ASSERT_NO_FATAL_FAILURE(SolveByOneTap());

    engine::ImageData image;
    ASSERT_TRUE(runtime->renderSystem().capture(image, 1));
    ASSERT_EQ(image.width, c.size.x);
    if (const char* dir = std::getenv("PT_LAYOUT_SHOTS")) {
        std::string error;
        const std::string path = std::string(dir) + "/seams-" + std::to_string(c.size.x) + "x" +
                                 std::to_string(c.size.y) + "-" +
                                 std::to_string(game->tilesColumns) + ".png";
        EXPECT_TRUE(runtime->device().savePng(image, path, error)) << error;
    }

    const auto* layout = cameraObject->getComponent<Games::BoardLayout>();
    ASSERT_NE(layout, nullptr);
    const engine::UIRect field = layout->FieldScreenRect();
    ASSERT_GT(field.size.x, 0);
    // The field in image rows and columns (y down).
    const int left = static_cast<int>(std::lround(field.min.x));
    const int top = static_cast<int>(std::lround(c.size.y - field.max().y));
    const int width = static_cast<int>(std::lround(field.size.x));
    const int height = static_cast<int>(std::lround(field.size.y));
    const engine::Color bg = camera->backgroundColor;
    const int n = game->tilesColumns, m = game->tilesRows;

    int checked = 0, bad = 0;
    std::string where;
    const auto probe = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        ++checked;
        if (!IsBackground(image, x, y, bg)) return;
        if (++bad <= 5) where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    // The two pixel columns (rows) on either side of every inner edge, along the whole field
    // but two pixels at each end.
    for (int k = 1; k < n; ++k) {
        const int x = left + static_cast<int>(std::lround(width * k / static_cast<float>(n)));
        for (int y = top + 2; y < top + height - 2; ++y)
            for (int dx = -2; dx <= 1; ++dx) probe(x + dx, y);
    }
    for (int k = 1; k < m; ++k) {
        const int y = top + static_cast<int>(std::lround(height * k / static_cast<float>(m)));
        for (int x = left + 2; x < left + width - 2; ++x)
            for (int dy = -2; dy <= 1; ++dy) probe(x, y + dy);
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(bad, 0) << "background pixels on the seams, e.g." << where;
}

std::string Name(const testing::TestParamInfo<SeamCase>& i) {
    const int grid[] = {2, 3, 4, 5, 6};
    return std::to_string(i.param.size.x) + "x" + std::to_string(i.param.size.y) + "_" +
           std::to_string(grid[i.param.difficulty]);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeamTest,
                         testing::Values(SeamCase{{360, 640}, 0}, SeamCase{{360, 640}, 1},
                                         SeamCase{{360, 640}, 4}, SeamCase{{540, 1170}, 0},
                                         SeamCase{{540, 1170}, 4}, SeamCase{{768, 1024}, 0},
                                         SeamCase{{768, 1024}, 1}, SeamCase{{768, 1024}, 4},
                                         SeamCase{{1280, 720}, 1}, SeamCase{{1280, 720}, 4},
                                         SeamCase{{1920, 1080}, 0}, SeamCase{{1920, 1080}, 4},
                                         SeamCase{{333, 777}, 4}, SeamCase{{1001, 999}, 1}),
                         Name);

}  // namespace
}  // namespace game_test
