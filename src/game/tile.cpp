/*
 * Builds one cell of the picture board and places it. Init works out the cell size from the field
 * and the grid, makes the piece and the background as children of the tile's object, and stores
 * the cell's centre in basePosition. SetSpacingScale later offsets the tile from that stored
 * centre and SetCurFacing replaces its rotation, so Init has to run before the spacing is set.
 * Both act on the tile's own transform, and the children follow.
 */
#include "src/game/tile.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite.h"

namespace Games {

const float Tile::FACING_ANGLE[4] = {0, 90, 180, 270};

ENGINE_DEFINE_COMPONENT(Tile)
void Tile::describe(engine::ClassBuilder<Tile>& c) {
    c.field("clippedSprite", &Tile::clippedSprite).isPrivate();
    c.field("sprTileBg", &Tile::sprTileBg).isPrivate();
    c.field("templateClippedSprite", &Tile::templateClippedSprite);
    c.field("templateTileBg", &Tile::templateTileBg);
    c.field("row", &Tile::row).isPrivate();
    c.field("column", &Tile::column).isPrivate();
    c.field("index", &Tile::index).isPrivate();
    c.field("basePosition", &Tile::basePosition).isPrivate();
    c.field("spacingScale", &Tile::spacingScale).isPrivate();
    c.field("tilesColumns", &Tile::tilesColumns).isPrivate();
    c.field("tilesRows", &Tile::tilesRows).isPrivate();
    c.field("facing", &Tile::facing)
        .isPrivate()
        .enumNames(
            {{"ANGLE_0", 0}, {"ANGLE_90", 1}, {"ANGLE_180", 2}, {"ANGLE_270", 3}, {"NUM_OF", 4}});
}

void Tile::Init(const engine::SpriteRenderer& picture, glm::vec3 fieldPivotPos, float fieldWidth,
                float fieldHeight, int tilesColumns_, int tilesRows_, int column_, int row_) {
    tilesColumns = tilesColumns_;
    tilesRows = tilesRows_;
    row = row_;
    column = column_;
    // Row by row from the top left: column 2 of row 1 on a board of 3 columns is 5.
    index = column + tilesColumns * row;

    engine::Engine* e = engine();
    if (!e || tilesColumns <= 0 || tilesRows <= 0) return;

    // The background's natural size: the collider on its template's object.
    float bgW = 1, bgH = 1;
    // Without a template or a collider the size stays 1 x 1, and the background's scale below is
    // then the cell size itself.
    if (templateTileBg != nullptr)
        if (const auto* box = templateTileBg->object().getComponent<engine::BoxCollider2D>()) {
            bgW = box->size.x;
            bgH = box->size.y;
        }

    const float tileW = fieldWidth / static_cast<float>(tilesColumns);
    const float tileH = fieldHeight / static_cast<float>(tilesRows);

    if (templateClippedSprite != nullptr) {
        const engine::Object& tpl = templateClippedSprite->object();
        engine::Object& piece =
            e->instantiate(tpl, fieldPivotPos, tpl.transform().localRotation(), &object());
        clippedSprite = piece.getComponent<engine::SpriteRenderer>();
    }

    // The new sprite shares the picture's texture and differs only in its rect. Without a picture
    // the piece keeps its template's sprite and gets no collider here.
    if (clippedSprite != nullptr && picture.sprite && picture.sprite->texture()) {
        const std::shared_ptr<engine::Texture>& texture = picture.sprite->texture();
        const float W = static_cast<float>(texture->width());
        const float H = static_cast<float>(texture->height());
        const float cols = static_cast<float>(tilesColumns);
        const float rows = static_cast<float>(tilesRows);
        // Texture pixels from the bottom-left corner: row 0 takes the top strip.
        engine::SpriteRect rect;
        // On a 600 x 300 texture cut 3 by 3, column 1 starts at x = 200; row 0 starts at y = 200
        // and row 2 at y = 0, each strip being 100 high.
        rect.x = (1.0f / cols) * static_cast<float>(column) * W;
        rect.y = (1.0f - (1.0f / rows) * static_cast<float>(row) - 1.0f / rows) * H;
        rect.width = (1.0f / cols) * W;
        rect.height = (1.0f / rows) * H;
        clippedSprite->sprite = std::make_shared<engine::Sprite>(
            texture, rect, glm::vec2(0.5f, 0.5f), picture.sprite->pixelsPerUnit());

        engine::Transform& pieceTransform = clippedSprite->transform();
        const glm::vec3 drawn = clippedSprite->worldBounds().size();
        if (drawn.x > 0 && drawn.y > 0) {
            // A piece drawn 2 units wide for a cell of 1.5 gets the scale 0.75. The collider's
            // size is local, so it is divided by that scale: 1.5 / 0.75 = 2, which covers 1.5
            // units again once scaled.
            pieceTransform.setLocalScale({tileW / drawn.x, tileH / drawn.y, 1.0f});
            const glm::vec3 scale = pieceTransform.localScale();
            auto& box = clippedSprite->object().addComponent<engine::BoxCollider2D>();
            box.size = {tileW / scale.x, tileH / scale.y};
        }
    }

    // The half tile moves from the cell's edge to its centre: a field 6 wide with 3 columns has
    // its centres at x = -2, 0 and 2 from the pivot. Rows count downwards, hence the minus in y.
    basePosition =
        fieldPivotPos +
        glm::vec3(tileW * static_cast<float>(column) - fieldWidth * 0.5f + tileW * 0.5f,
                  fieldHeight * 0.5f - tileH * static_cast<float>(row) - tileH * 0.5f, 0.0f);

    if (templateTileBg != nullptr) {
        const engine::Object& tpl = templateTileBg->object();
        engine::Object& bg = e->instantiate(tpl, fieldPivotPos + glm::vec3(0, 0, 1),
                                            tpl.transform().localRotation(), &object());
        sprTileBg = bg.getComponent<engine::SpriteRenderer>();
        if (bgW != 0 && bgH != 0) bg.transform().setLocalScale({tileW / bgW, tileH / bgH, 1.0f});
    }

    // Comes after the children are made at the field's pivot, so that moving the parent carries
    // them to the cell.
    transform().setPosition(basePosition);
}

bool Tile::IsObjectPartOfTile(const engine::Object& obj) const {
    return (clippedSprite != nullptr && &clippedSprite->object() == &obj) ||
           (sprTileBg != nullptr && &sprTileBg->object() == &obj);
}

void Tile::ShowBg() {
    if (sprTileBg != nullptr) sprTileBg->object().setActive(true);
}

void Tile::HideBg() {
    if (sprTileBg != nullptr) sprTileBg->object().setActive(false);
}

void Tile::SetCurFacing(Facing value) {
    facing = value;
    const int i = static_cast<int>(facing);
    // NUM_OF is 4, one past the table's end, so the index is tested first; a value outside the
    // table turns the tile to 0 degrees.
    const float degrees = i >= 0 && i < 4 ? FACING_ANGLE[i] : 0.0f;
    // A positive angle about +z turns counterclockwise, so the clockwise facing is negated.
    transform().setRotation(glm::angleAxis(glm::radians(-degrees), glm::vec3(0, 0, 1)));
}

void Tile::SetSpacingScale(float value) {
    spacingScale = value;
    float cx = static_cast<float>(column - tilesColumns / 2);
    if (tilesColumns % 2 == 0) cx += cx >= 0 ? 0.5f : -0.5f;
    float cy = static_cast<float>(tilesRows / 2 - row);
    if (tilesRows % 2 == 0) cy += cy >= 0 ? 0.5f : -0.5f;
    // Measured from basePosition and not from the current position, so repeated calls do not add
    // up. With 3 columns and a value of 0.2, the columns shift by -0.2, 0 and 0.2.
    transform().setPosition(basePosition + glm::vec3(cx * value, cy * value, 0.0f));
}

}  // namespace Games
