#pragma once
// Games::WinPanel: the panel shown when the victory animation has ended: this game's moves
// and time, the best of this picture, puzzle type and grid, a "New best!" mark when this
// game set one, and the buttons "Next picture" and "Menu".
//
// It covers no more than the lower third of the board, so the finished picture stays
// visible: as wide as the board, placed below it when there is room, else with its top a
// third of the board up from the board's bottom. Only its buttons catch taps: a tap
// anywhere else, on the panel's background too, is the game's and starts a new game.
//
// "Next picture" opens the next thumbnail of the theme in the menu's order (after the last,
// the first) with the same puzzle type and grid; in a puzzle started without the menu (no
// theme, the fallback picture) it opens the first picture of the menu's first theme.
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "src/framework/checked_component.h"
#include "src/game/game_with_tiles.h"
#include "src/game/records_store.h"

namespace Games {

class WinPanel : public CheckedComponent {
    ENGINE_COMPONENT(WinPanel, CheckedComponent)
public:
    engine::Ref<GameWithTiles> game;  // the board the panel must leave visible
    engine::Ref<engine::Text> txtResult;
    engine::Ref<engine::Text> txtBest;
    engine::Ref<engine::Object> newBestMark;
    float panelHeight = 420;  // canvas units, when there is room for it
    float margin = 24;        // canvas units between the panel and the board or screen edges

    // Fills in the figures, places the panel and shows it.
    void Show(int moves, double seconds, const RecordOutcome& outcome);
    void Hide();
    bool IsShown() const;

    // The button "Next picture".
    void NextPicture();
    // The button "Menu".
    void ExitToMenu();

    static std::string ResultText(int moves, double seconds);
    static std::string BestText(const PuzzleRecord& best);

private:
    // The board's rect and the canvas's, in canvas units (y up); false without a camera.
    bool BoardInCanvas(engine::UIRect& board, engine::UIRect& canvasRect) const;
    void Place();

    bool newBest = false;
};

}  // namespace Games
