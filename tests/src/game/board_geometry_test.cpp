// The tiled board as the real scene builds it: selection, picture, tile rectangles, scales,
// colliders, base positions, the spacing offsets and the camera fit.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "src/game/board_layout.h"
#include "tests/src/game/rotate_tiles_scene.h"

namespace game_test {
namespace {

constexpr float kEps = 1e-5f;

using BoardTest = RotateTilesScene;

struct GridCase {
    int difficulty;  // -1: no selection
    int columns, rows;
};

class BoardGridTest : public RotateTilesScene, public testing::WithParamInterface<GridCase> {};

// Every tile of every grid size: the texture rectangle of its piece, the piece and collider
// covering exactly its square cell, the background scaled to the cell, and its base position.
TEST_P(BoardGridTest, TilesCutAndPlacedExactly) {
    const GridCase g = GetParam();
    if (g.difficulty >= 0) Select("Portraits", "0", g.difficulty);
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_EQ(game->tilesColumns, g.columns);
    ASSERT_EQ(game->tilesRows, g.rows);
    const std::vector<Tile*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), static_cast<size_t>(g.columns * g.rows));

    // The scene's field is 2.2 x 2.2 centred on (0, 0.5, 0); it shrinks to the exact grid.
    const float tileSize =
        std::min(2.2f / static_cast<float>(g.columns), 2.2f / static_cast<float>(g.rows));
    EXPECT_NEAR(game->fieldSize.x, tileSize * static_cast<float>(g.columns), kEps);
    EXPECT_NEAR(game->fieldSize.y, tileSize * static_cast<float>(g.rows), kEps);
    EXPECT_NEAR(game->BaseSpacingScale(), 0.04f * tileSize, kEps);

    engine::SpriteRenderer* picture = game->Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->object().activeSelf());
    ASSERT_TRUE(picture->sprite && picture->sprite->texture());
    const float W = static_cast<float>(picture->sprite->texture()->width());
    const float H = static_cast<float>(picture->sprite->texture()->height());
    const float fw = game->fieldSize.x, fh = game->fieldSize.y;

    for (int row = 0; row < g.rows; ++row) {
        for (int column = 0; column < g.columns; ++column) {
            SCOPED_TRACE("tile at column " + std::to_string(column) + ", row " +
                         std::to_string(row));
            const int index = row * g.columns + column;
            const Tile& tile = *tiles[static_cast<size_t>(index)];
            EXPECT_EQ(tile.Index(), index);
            EXPECT_EQ(tile.Row(), row);
            EXPECT_EQ(tile.Column(), column);
            EXPECT_EQ(&tile.object().parent()->transform(), &game->transform());

            const engine::SpriteRenderer* piece = tile.ClippedSprite();
            ASSERT_NE(piece, nullptr);
            ASSERT_TRUE(piece->sprite);
            const engine::SpriteRect& r = piece->sprite->rect();
            const float c = static_cast<float>(g.columns), rr = static_cast<float>(g.rows);
            EXPECT_FLOAT_EQ(r.x, (1.0f / c) * static_cast<float>(column) * W);
            EXPECT_FLOAT_EQ(r.y, (1.0f - (1.0f / rr) * static_cast<float>(row) - 1.0f / rr) * H);
            EXPECT_FLOAT_EQ(r.width, (1.0f / c) * W);
            EXPECT_FLOAT_EQ(r.height, (1.0f / rr) * H);
            EXPECT_EQ(piece->sprite->pivot(), glm::vec2(0.5f, 0.5f));
            EXPECT_EQ(piece->sprite->texture(), picture->sprite->texture());
            if (row == 0) {
                EXPECT_NEAR(r.y + r.height, H, 1e-3f);  // row 0 is the top strip
            }
            if (row == g.rows - 1) {
                EXPECT_NEAR(r.y, 0.0f, 1e-3f);
            }

            // Piece: drawn size and collider both exactly one cell in world units.
            const glm::vec3 scale = piece->transform().localScale();
            EXPECT_NEAR(piece->sprite->size().x * scale.x, tileSize, kEps);
            EXPECT_NEAR(piece->sprite->size().y * scale.y, tileSize, kEps);
            const auto* box = piece->object().getComponent<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_NEAR(box->size.x * scale.x, tileSize, kEps);
            EXPECT_NEAR(box->size.y * scale.y, tileSize, kEps);
            EXPECT_EQ(piece->transform().localPosition(), glm::vec3(0, 0, 0));

            // Background: one unit behind, scaled from its collider's natural size.
            const engine::SpriteRenderer* bg = tile.Bg();
            ASSERT_NE(bg, nullptr);
            const auto* bgBox = bg->object().getComponent<engine::BoxCollider2D>();
            ASSERT_NE(bgBox, nullptr);
            EXPECT_NEAR(bgBox->size.x * bg->transform().localScale().x, tileSize, kEps);
            EXPECT_NEAR(bgBox->size.y * bg->transform().localScale().y, tileSize, kEps);
            EXPECT_NEAR(bg->transform().localPosition().z, 1.0f, kEps);

            const glm::vec3 base = tile.BasePosition();
            const float tw = fw / c, th = fh / rr;
            EXPECT_FLOAT_EQ(base.x,
                            0.0f + (tw * static_cast<float>(column) - fw * 0.5f + tw * 0.5f));
            EXPECT_FLOAT_EQ(base.y, 0.5f + (fh * 0.5f - th * static_cast<float>(row) - th * 0.5f));
            EXPECT_FLOAT_EQ(base.z, 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardGridTest,
                         testing::Values(GridCase{-1, 4, 3}, GridCase{0, 2, 2}, GridCase{1, 3, 3},
                                         GridCase{2, 4, 4}, GridCase{3, 5, 5}, GridCase{4, 6, 6}),
                         [](const testing::TestParamInfo<GridCase>& i) {
                             return std::to_string(i.param.columns) + "x" +
                                    std::to_string(i.param.rows);
                         });

struct SpacingCase {
    int difficulty;                    // -1: the scene's own 4 x 3
    std::vector<float> columnOffsets;  // in gaps, left to right
    std::vector<float> rowOffsets;     // in gaps, top to bottom
};

class SpacingTest : public RotateTilesScene, public testing::WithParamInterface<SpacingCase> {};

// A new game spreads the tiles to the base gap: odd counts symmetric and one gap apart;
// even counts with the two middle lines two gaps apart and the grid half a gap off.
TEST_P(SpacingTest, NewGameSpreadsTilesByGapOffsets) {
    const SpacingCase s = GetParam();
    if (s.difficulty >= 0) Select("Portraits", "0", s.difficulty);
    ASSERT_NO_FATAL_FAILURE(Start());
    const float gap = game->BaseSpacingScale();
    ASSERT_GT(gap, 0.0f);
    EXPECT_FLOAT_EQ(game->CurrentSpacingScale(), gap);
    for (Tile* tile : Tiles()) {
        const glm::vec3 d = tile->transform().position() - tile->BasePosition();
        EXPECT_NEAR(d.x / gap, s.columnOffsets[static_cast<size_t>(tile->Column())], 1e-3f)
            << "column " << tile->Column();
        EXPECT_NEAR(d.y / gap, s.rowOffsets[static_cast<size_t>(tile->Row())], 1e-3f)
            << "row " << tile->Row();
        EXPECT_NEAR(d.z, 0.0f, kEps);
        EXPECT_FLOAT_EQ(tile->SpacingScale(), gap);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SpacingTest,
    testing::Values(SpacingCase{-1, {-2.5f, -1.5f, 0.5f, 1.5f}, {1, 0, -1}},
                    SpacingCase{0, {-1.5f, 0.5f}, {1.5f, 0.5f}},
                    SpacingCase{1, {-1, 0, 1}, {1, 0, -1}},
                    SpacingCase{2, {-2.5f, -1.5f, 0.5f, 1.5f}, {2.5f, 1.5f, 0.5f, -1.5f}},
                    SpacingCase{3, {-2, -1, 0, 1, 2}, {2, 1, 0, -1, -2}}),
    [](const testing::TestParamInfo<SpacingCase>& i) {
        return i.param.difficulty < 0 ? std::string("Scene4x3")
                                      : "Difficulty" + std::to_string(i.param.difficulty);
    });

TEST_F(BoardTest, NoSelectionCutsTheFallbackPictureWithTheScenesGrid) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(game->tilesColumns, 4);
    EXPECT_EQ(game->tilesRows, 3);
    const auto& texture = game->Picture()->sprite->texture();
    EXPECT_EQ(texture->path(), "Engineering/Pictures/0");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->name(), "_");
    engine::Object* hint = engine().find("Canvas/Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(hint->getComponent<engine::Image>()->sprite, game->Picture()->sprite);
}

TEST_F(BoardTest, SelectedPictureIsLoadedAndRenamedAfterItsTheme) {
    Select("Portraits", "3", 1);
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto& texture = game->Picture()->sprite->texture();
    EXPECT_EQ(texture->name(), "Portraits_3");
    EXPECT_EQ(texture->path(), "Portraits/Pictures/3");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_FALSE(log.contains("Portraits/Pictures/3"));
}

// A picture that cannot be loaded: one error naming its path, then the fallback picture.
TEST_F(BoardTest, MissingPictureReportsItsPathOnceAndCutsTheFallback) {
    Select("Portraits", "no-such-picture", 0);
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(log.count("Portraits/Pictures/no-such-picture"), 1);
    EXPECT_TRUE(log.contains("using the fallback picture \"Engineering/Pictures/0\""));
    const auto& texture = game->Picture()->sprite->texture();
    EXPECT_EQ(texture->path(), "Engineering/Pictures/0");
    EXPECT_EQ(texture->name(), "Portraits_no-such-picture");
    EXPECT_EQ(Tiles().size(), 4u);
    for (Tile* t : Tiles()) EXPECT_EQ(t->ClippedSprite()->sprite->texture(), texture);
}

struct ScreenCase {
    int width, height;
};

class CameraFitTest : public RotateTilesScene, public testing::WithParamInterface<ScreenCase> {};

// On any window shape the whole board (the tiles spread for play, with their frames) lies
// in the room the scene leaves it, and the field is centred there.
TEST_P(CameraFitTest, FieldStaysWholeAndCentred) {
    const ScreenCase s = GetParam();
    Select("Portraits", "0", 4);
    ASSERT_NO_FATAL_FAILURE(Start(1, {s.width, s.height}));
    const auto* layout = cameraObject->getComponent<Games::BoardLayout>();
    ASSERT_TRUE(layout && layout->area != nullptr);
    const engine::UIRect room = layout->area->screenRect();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (Tile* tile : Tiles()) {
        tile->SetCurFacing(Facing::ANGLE_0);
        const engine::Bounds b = tile->Bg()->worldBounds();
        for (glm::vec3 corner : {b.min, b.max}) {
            const glm::vec2 p = ScreenOf(corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    EXPECT_GE(lo.x, room.min.x - 0.5f);
    EXPECT_LE(hi.x, room.max().x + 0.5f);
    EXPECT_GE(lo.y, room.min.y - 0.5f);
    EXPECT_LE(hi.y, room.max().y + 0.5f);
    const glm::vec2 centre = ScreenOf(glm::vec3(game->fieldPivotPos));
    EXPECT_NEAR(centre.x, room.center().x, 1.0f);
    EXPECT_NEAR(centre.y, room.center().y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraFitTest,
                         testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 1920},
                                         ScreenCase{300, 1000}, ScreenCase{720, 720},
                                         ScreenCase{1920, 1080}, ScreenCase{2000, 300}),
                         [](const testing::TestParamInfo<ScreenCase>& i) {
                             return std::to_string(i.param.width) + "x" +
                                    std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace game_test
