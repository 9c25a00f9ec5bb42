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
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/framework/checked_component.h"
#include "src/game/game_with_tiles.h"
#include "src/game/move_history.h"
#include "src/game/play_clock.h"

namespace Games {

class PuzzleProgress : public CheckedComponent {
    ENGINE_COMPONENT(PuzzleProgress, CheckedComponent)
public:
    engine::Ref<GameWithTiles> game;  // the puzzle whose progress this shows
    engine::Ref<engine::Text> txtMoves;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Button> btnUndo;  // may be left out

    // Takes the last move back, when the game allows it now.
    void Undo();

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
    void OnNewGame();
    void OnMove(Move move);
    void OnGameWon();
    bool IsHintShown() const;
    void UpdateLabels();

    MoveHistory history;
    PlayClock clock;
    bool subscribed = false;
};

}  // namespace Games
