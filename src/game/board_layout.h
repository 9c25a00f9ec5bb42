#pragma once
// Games::BoardLayout: frames the puzzle board in the part of the screen left to it. It sits
// on the camera's object beside the board and, every frame, zooms and shifts the camera
// (orthographic size and lens shift; the camera's object, which carries the tiles, stays
// put) so that the board's field is as large as fits in `area`, a UI rect of the scene (the
// room between the top bar and the advert banner), and centred in it. The room kept around
// the field is what the tiles' spread during play and the tile backgrounds' frames need,
// on the side that needs most, so the whole board stays in the area while the field, not
// the lopsided spread of an even grid, sits in the middle.
//
// The board's hint picture is laid over exactly the field (its RectTransform is set to the
// field's screen rect; a scene shows it stretched, as the tiles are, not letterboxed).
//
// The field is a whole number of pixels wide and its corner lands on a whole pixel, so its
// edges are pixel edges and it is centred within half a pixel.
// An area of no size, or a board without a field, leaves the camera as it is.
#include <glm/vec2.hpp>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_rect.h"
#include "src/framework/checked_component.h"
#include "src/game/game_with_tiles.h"

namespace Games {

class BoardLayout : public CheckedComponent {
    ENGINE_COMPONENT(BoardLayout, CheckedComponent)
public:
    // The UI rect the board goes in.
    engine::Ref<engine::RectTransform> area;

    // Frames the board for the current screen now (the per-frame step does it too).
    void Apply();
    // The field's rect in screen pixels (y up) as last framed; empty before the first.
    engine::UIRect FieldScreenRect() const { return fieldScreenRect; }
    // World units kept free around the field on each side: the widest reach of the spread
    // plus a tile background's frame.
    float BoardMargin() const;

protected:
    void OnAwake() override;
    void update() override;

private:
    void PlaceHint();

    engine::Ref<GameWithTiles> board;
    engine::Ref<engine::Camera> camera;
    engine::UIRect fieldScreenRect;
};

}  // namespace Games
