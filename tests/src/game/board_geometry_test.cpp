// The tiled board as the real scene builds it: selection, picture, tile rectangles, scales,
// colliders, base positions, the spacing offsets and the camera fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Two rectangles overlap by more than `eps` along both axes.
bool Overlap(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh,
             float eps) {
    return ax + aw > bx + eps && bx + bw > ax + eps && ay + ah > by + eps && by + bh > ay + eps;
}

// Every grid size: the pieces' texture rectangles tile the whole picture, with no overlap
// and no gap, and each shows the part of the picture that belongs where its tile lies (so
// the closed board reads as the picture, top row from the top strip); at no gap the pieces
// cover the field exactly, each a square cell with a collider and a background of that size.
TEST_P(BoardGridTest, TilesCutThePictureAndCoverTheFieldWithoutOverlapOrGap) {
    const GridCase g = GetParam();
    if (g.difficulty >= 0) Select("Portraits", "0", g.difficulty);
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_EQ(game->tilesColumns, g.columns);
    ASSERT_EQ(game->tilesRows, g.rows);
    const std::vector<Tile*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), static_cast<size_t>(g.columns * g.rows));

    engine::SpriteRenderer* picture = game->Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->object().activeSelf());
    ASSERT_TRUE(picture->sprite && picture->sprite->texture());
    const float W = static_cast<float>(picture->sprite->texture()->width());
    const float H = static_cast<float>(picture->sprite->texture()->height());
    const glm::vec2 field = game->fieldSize;
    const glm::vec3 centre = game->fieldPivotPos;
    // The field's cells are squares that fit the scene's 2.2 x 2.2 field.
    const float cell = field.x / static_cast<float>(g.columns);
    EXPECT_NEAR(field.y / static_cast<float>(g.rows), cell, kEps);
    EXPECT_TRUE(field.x <= 2.2f + kEps && field.y <= 2.2f + kEps);
    EXPECT_TRUE(std::fabs(field.x - 2.2f) < kEps || std::fabs(field.y - 2.2f) < kEps);

    float textureArea = 0, fieldArea = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = *tiles[i];
        SCOPED_TRACE("tile " + std::to_string(i));
        EXPECT_EQ(tile.Index(), static_cast<int>(i));
        const engine::SpriteRenderer* piece = tile.ClippedSprite();
        ASSERT_TRUE(piece && piece->sprite);
        EXPECT_EQ(piece->sprite->texture(), picture->sprite->texture());
        const engine::SpriteRect& r = piece->sprite->rect();
        const float px = 1e-2f;  // texture pixels: float rounding of the cut
        EXPECT_TRUE(r.x >= -px && r.y >= -px && r.x + r.width <= W + px &&
                    r.y + r.height <= H + px)
            << r.x << ", " << r.y << ", " << r.width << " x " << r.height;
        textureArea += r.width * r.height;

        // Where the piece's part lies in the picture (0..1 from the left and from the top) is
        // where its tile lies in the field.
        const glm::vec3 base = tile.BasePosition();
        const float u = (r.x + r.width / 2) / W, v = 1 - (r.y + r.height / 2) / H;
        EXPECT_NEAR(u, (base.x - (centre.x - field.x / 2)) / field.x, 1e-4f);
        EXPECT_NEAR(v, ((centre.y + field.y / 2) - base.y) / field.y, 1e-4f);

        // Drawn piece, its collider and the background: one cell each, centred on the tile.
        const glm::vec3 scale = piece->transform().localScale();
        EXPECT_NEAR(piece->sprite->size().x * scale.x, cell, kEps);
        EXPECT_NEAR(piece->sprite->size().y * scale.y, cell, kEps);
        const auto* box = piece->object().getComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->size.x * scale.x, cell, kEps);
        EXPECT_NEAR(box->size.y * scale.y, cell, kEps);
        const engine::SpriteRenderer* bg = tile.Bg();
        ASSERT_NE(bg, nullptr);
        const auto* bgBox = bg->object().getComponent<engine::BoxCollider2D>();
        ASSERT_NE(bgBox, nullptr);
        EXPECT_NEAR(bgBox->size.x * bg->transform().localScale().x, cell, kEps);
        EXPECT_NEAR(bgBox->size.y * bg->transform().localScale().y, cell, kEps);
        EXPECT_GT(bg->transform().position().z, piece->transform().position().z)
            << "the background lies behind its piece";
        fieldArea += cell * cell;

        for (size_t j = 0; j < i; ++j) {
            const engine::SpriteRect& o = tiles[j]->ClippedSprite()->sprite->rect();
            EXPECT_FALSE(Overlap(r.x, r.y, r.width, r.height, o.x, o.y, o.width, o.height, px))
                << "texture rectangles of tiles " << j << " and " << i;
            const glm::vec3 b = tiles[j]->BasePosition();
            EXPECT_FALSE(Overlap(base.x - cell / 2, base.y - cell / 2, cell, cell, b.x - cell / 2,
                                 b.y - cell / 2, cell, cell, 1e-4f))
                << "cells of tiles " << j << " and " << i;
        }
        // Inside the field.
        EXPECT_TRUE(base.x - cell / 2 >= centre.x - field.x / 2 - kEps &&
                    base.x + cell / 2 <= centre.x + field.x / 2 + kEps &&
                    base.y - cell / 2 >= centre.y - field.y / 2 - kEps &&
                    base.y + cell / 2 <= centre.y + field.y / 2 + kEps);
    }
    // Disjoint and inside, with the areas adding up: no gap either.
    EXPECT_NEAR(textureArea, W * H, W * H * 1e-5f);
    EXPECT_NEAR(fieldArea, field.x * field.y, 1e-4f);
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
