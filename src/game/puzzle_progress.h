#pragma once
// Games::PuzzleProgress: what a player sees of their progress in a puzzle scene, kept
// beside the puzzle without changing how it plays. It follows the game's events:
//   - new game: moves 0, time 00:00, undo history empty;
//   - a move: the count goes up (moves = accepted turns or swaps made);
//   - the win: moves and time frozen.
// The time runs in real seconds of play, paused while the window is hidden or the
// application is in the background (engine::app::visible), while the hint is shown, and
// after the win. Undo (the button, or Ctrl+Z) takes back the last move of this game, as
// many as were made, and does nothing during an animation, after the win or with no move
// left (the button then shows as disabled).
//
// The labels read "Moves: 12" and "Time: 01:05".
//
// Records: at the win the game's moves and time go to the records (RecordsStore) and,
// once the victory animation has ended, the win panel shows them.
//
// Continue: leaving an unsolved game after at least one move (Back, Escape, closing the
// window, the scene ending in any way, or the application going to the background) saves
// it for its picture, puzzle type and grid (PuzzleSaves). A new game of the same puzzle
// shows the Continue button until its first move; the button restores the saved board,
// moves (undo reaches back into them) and time. The save is replaced only when this game is
// left in turn, and removed at a win. A save that does not fit the board is refused with one
// message and removed.
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/framework/checked_component.h"
#include "src/game/game_with_tiles.h"
#include "src/game/move_history.h"
#include "src/game/play_clock.h"
#include "src/game/progress_key.h"
#include "src/game/puzzle_saves.h"
#include "src/game/records_store.h"
#include "src/game/win_panel.h"

namespace Games {

class PuzzleProgress : public CheckedComponent {
    ENGINE_COMPONENT(PuzzleProgress, CheckedComponent)
public:
    engine::Ref<GameWithTiles> game;  // the puzzle whose progress this shows
    engine::Ref<engine::Text> txtMoves;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Button> btnUndo;      // may be left out
    engine::Ref<engine::Button> btnContinue;  // may be left out
    engine::Ref<WinPanel> winPanel;           // may be left out

    // Takes the last move back, when the game allows it now.
    void Undo();
    // Restores the saved game of this puzzle, while the button shows.
    void Continue();
    // Saves this game when it is unsolved and has a move (what leaving it does).
    void SaveIfLeftUnsolved();

    int Moves() const { return history.Count(); }
    double Seconds() const { return clock.Seconds(); }
    bool IsClockRunning() const;
    bool CanUndo() const;

    static std::string MovesText(int moves);
    static std::string TimeText(double seconds);

protected:
    void OnAwake() override;
    void update() override;
    void onDestroy() override;

private:
    void OnVisibility(bool visible);
    void OnNewGame();
    void OnMove(Move move);
    void OnGameWon();
    bool IsHintShown() const;
    void UpdateLabels();
    void ShowContinue(bool show);
    // Whether the saved moves can be taken back on this board.
    bool MovesFit(const std::vector<Move>& moves) const;

    MoveHistory history;
    PlayClock clock;
    bool subscribed = false;
    int visibilityListener = 0;
    bool isWon = false;
    bool panelPending = false;  // won; the panel waits for the victory animation's end
    RecordOutcome outcome;
    std::string key;  // ProgressKey text of this puzzle
    std::unique_ptr<PuzzleSaves> saves;
    std::unique_ptr<RecordsStore> records;
};

}  // namespace Games
