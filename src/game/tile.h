#pragma once
// Games::Tile: one square tile of the picture board. It owns its piece of the picture (a
// sprite renderer cut from the picture's texture), its background (drawn one unit behind
// the piece) and its facing, a multiple of 90 degrees clockwise.
//
// Init cuts the piece and places both at the tile's cell of the field; the tile's object
// then sits at the cell's centre and its children move and turn with it. All arithmetic is
// in single-precision floats. The piece carries a 2D box collider covering its cell, and the
// background the collider of its template, so a tap on either selects the tile.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "src/framework/checked_component.h"

namespace Games {

class Tile : public CheckedComponent {
    ENGINE_COMPONENT(Tile, CheckedComponent)
public:
    enum class Facing : std::int32_t {
        ANGLE_0 = 0,
        ANGLE_90 = 1,
        ANGLE_180 = 2,
        ANGLE_270 = 3,
        NUM_OF = 4
    };
    // Degrees (clockwise on screen) per facing.
    static const float FACING_ANGLE[4];

    engine::Ref<engine::SpriteRenderer> templateClippedSprite;  // template of the piece
    // Template of the background; its object's 2D box collider gives its natural size.
    engine::Ref<engine::SpriteRenderer> templateTileBg;

    // Cuts the tile at (column, row) (row 0 at the top) from the picture's texture and
    // places it in a field of fieldWidth x fieldHeight world units centred on fieldPivotPos.
    void Init(const engine::SpriteRenderer& picture, glm::vec3 fieldPivotPos, float fieldWidth,
              float fieldHeight, int tilesColumns, int tilesRows, int column, int row);

    bool IsObjectPartOfTile(const engine::Object& obj) const;
    void ShowBg();
    void HideBg();

    Facing CurFacing() const { return facing; }
    // Sets the facing and replaces the tile's world rotation with exactly that turn.
    void SetCurFacing(Facing value);
    int Index() const { return index; }
    float SpacingScale() const { return spacingScale; }
    // Moves the tile to its base position spread by `value` world units of gap per
    // neighbour, symmetric about the field's centre.
    void SetSpacingScale(float value);
    engine::SpriteRenderer* Bg() const { return sprTileBg.get(); }
    engine::SpriteRenderer* ClippedSprite() const { return clippedSprite.get(); }
    int Row() const { return row; }
    int Column() const { return column; }
    glm::vec3 BasePosition() const { return basePosition; }

private:
    engine::Ref<engine::SpriteRenderer> clippedSprite;
    engine::Ref<engine::SpriteRenderer> sprTileBg;
    int row = 0;
    int column = 0;
    int index = 0;
    glm::vec3 basePosition{0, 0, 0};
    float spacingScale = 0;
    int tilesColumns = 0;
    int tilesRows = 0;
    Facing facing = Facing::ANGLE_0;
};

}  // namespace Games
