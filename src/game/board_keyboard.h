#pragma once
// Games::BoardKeyboard: keyboard play of a puzzle on desktop. The arrow keys move a focus
// frame over the tiles (it appears at the first key press, on the tile focused last, and
// hides at the next touch or click); Space or Enter acts as a tap on the focused tile (the
// tap the touch hub raises, so it takes the road a finger's tap takes: rotate turns the
// tile, swap selects it and then swaps with the second; after a win it starts a new game);
// H shows and hides the hint. Escape and P keep their meaning (menu, screenshot).
#include "src/framework/checked_component.h"
#include "src/game/game_with_tiles.h"
#include "src/menu/focus_frame.h"

namespace Games {

class BoardKeyboard : public CheckedComponent {
    ENGINE_COMPONENT(BoardKeyboard, CheckedComponent)
public:
    engine::Ref<GameWithTiles> game;
    engine::Ref<FocusFrame> focusFrame;

    int FocusedTile() const { return focusedTile; }

protected:
    void OnAwake() override;
    void update() override;

private:
    // Moves the focus by whole tiles, kept inside the grid.
    void MoveFocus(int dColumn, int dRow);
    // The focused tile's centre in screen pixels (y up); false without a camera or tile.
    bool FocusedScreenPoint(glm::vec2& out) const;
    void ShowFrame();
    void TapFocused();

    int focusedTile = 0;
};

}  // namespace Games
