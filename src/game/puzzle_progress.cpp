/*
 * Follows one puzzle board through its new-game, move and win events and keeps the move history,
 * the clock, the saved game and the records in step with them. OnAwake opens the two stores and
 * subscribes; onDestroy saves, then unsubscribes. In between, update advances the clock, handles
 * Ctrl+Z, shows the win panel once the board is still and refreshes the labels. History, clock and
 * isWon together decide whether a game is worth saving, and key ties both stores to this puzzle.
 */
#include "src/game/puzzle_progress.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace Games {

ENGINE_DEFINE_COMPONENT(PuzzleProgress)
void PuzzleProgress::describe(engine::ClassBuilder<PuzzleProgress>& c) {
    c.field("game", &PuzzleProgress::game);
    c.field("txtMoves", &PuzzleProgress::txtMoves);
    c.field("txtTime", &PuzzleProgress::txtTime);
    c.field("btnUndo", &PuzzleProgress::btnUndo).attr(markers<CanBeNull>());
    c.field("btnContinue", &PuzzleProgress::btnContinue).attr(markers<CanBeNull>());
    c.field("winPanel", &PuzzleProgress::winPanel).attr(markers<CanBeNull>());
    c.field("key", &PuzzleProgress::key).isPrivate();
    c.field("isWon", &PuzzleProgress::isWon).isPrivate();
    // Moves, seconds and clockRunning are worked out on each read from the history and the clock,
    // so there is no stored copy to keep in step.
    c.custom(
         "moves", engine::ValueKind::Int32,
         [](const PuzzleProgress& p) {
             return engine::Value(static_cast<std::int64_t>(p.Moves()));
         },
         nullptr)
        .isPrivate();
    c.custom(
         "seconds", engine::ValueKind::Double,
         [](const PuzzleProgress& p) { return engine::Value(p.Seconds()); }, nullptr)
        .isPrivate();
    c.custom(
         "clockRunning", engine::ValueKind::Bool,
         [](const PuzzleProgress& p) { return engine::Value(p.IsClockRunning()); }, nullptr)
        .isPrivate();
    c.operation("Undo", &PuzzleProgress::Undo);
    c.operation("Continue", &PuzzleProgress::Continue);
}

void PuzzleProgress::OnAwake() {
    ShowContinue(false);
    if (winPanel != nullptr) winPanel->Hide();
    // Without a game the stores stay null and nothing is subscribed; the other methods test for
    // both.
    if (game == nullptr) return;
    // The board has read the selection and built its grid by now.
    key = ProgressKey::Of(*game).Text();
    saves = std::make_unique<PuzzleSaves>(PuzzleSaves::DefaultFile());
    records = std::make_unique<RecordsStore>(RecordsStore::DefaultFile());
    game->OnNewGameEvent.Add(this, &PuzzleProgress::OnNewGame);
    game->OnMoveEvent.Add(this, &PuzzleProgress::OnMove);
    game->OnGameWonEvent.Add(this, &PuzzleProgress::OnGameWon);
    subscribed = true;
    // The listener is held by the application, so it captures a Ref and looks the component up on
    // each call instead of keeping a raw pointer.
    visibilityListener = engine::app::addVisibilityListener(
        [self = engine::Ref<PuzzleProgress>(this)](bool visible) {
            if (PuzzleProgress* p = self.get()) p->OnVisibility(visible);
        });
    UpdateLabels();
}

void PuzzleProgress::onDestroy() {
    // Leaving the scene, whichever way: the game is kept when it is worth continuing.
    SaveIfLeftUnsolved();
    if (visibilityListener) engine::app::removeVisibilityListener(visibilityListener);
    visibilityListener = 0;
    // subscribed is set only at the end of the event setup in OnAwake, so an early return there
    // leaves nothing to remove here.
    if (!subscribed || game == nullptr) return;
    game->OnNewGameEvent.Remove(this, &PuzzleProgress::OnNewGame);
    game->OnMoveEvent.Remove(this, &PuzzleProgress::OnMove);
    game->OnGameWonEvent.Remove(this, &PuzzleProgress::OnGameWon);
    subscribed = false;
}

void PuzzleProgress::OnVisibility(bool visible) {
    // The application may be ended while in the background without another word.
    if (!visible) SaveIfLeftUnsolved();
}

void PuzzleProgress::SaveIfLeftUnsolved() {
    // An empty history means an older save stays as it was: opening a puzzle and leaving without a
    // move does not overwrite the game that Continue offers. A won game is skipped because
    // OnGameWon has just removed its save.
    if (!saves || game == nullptr || isWon || history.Empty()) return;
    SavedGame saved;
    saved.board = game->ReadBoard();
    saved.moves = history.All();
    saved.seconds = clock.Seconds();
    saves->Put(key, saved);
}

void PuzzleProgress::OnNewGame() {
    history.Clear();
    clock.Reset();
    isWon = false;
    // A new game can begin while the panel is still waiting for the slide to end; without this the
    // panel would open over the new game.
    panelPending = false;
    if (winPanel != nullptr) winPanel->Hide();
    ShowContinue(saves && saves->Find(key) != nullptr);
    UpdateLabels();
}

void PuzzleProgress::OnMove(Move move) {
    history.Push(move);
    // Only the button goes away at the first move. The older save stays in the store until this
    // game is saved over it or won.
    ShowContinue(false);
    UpdateLabels();
}

void PuzzleProgress::OnGameWon() {
    // Frozen first, so that the time submitted to the records is also the time the panel shows
    // later.
    clock.Freeze();
    isWon = true;
    ShowContinue(false);
    if (records) outcome = records->Submit(key, clock.Seconds(), history.Count());
    if (saves) saves->Remove(key);
    // The panel is not opened here: update does it once the board's animation flag is down.
    panelPending = true;
    UpdateLabels();
}

void PuzzleProgress::ShowContinue(bool show) {
    // The two share a place in the top bar: before the first move there is nothing to undo.
    if (btnContinue != nullptr) btnContinue->object().setActive(show);
    // Undo gives way only when there is a Continue button to take its place; in a scene without
    // one it stays visible.
    if (btnUndo != nullptr && btnContinue != nullptr) btnUndo->object().setActive(!show);
}

// Needs a non-null game, which Continue has checked. The expected kind of move comes from the
// board itself: as many cells as tiles means turns, any other number means swaps. On a 12-tile
// board indices 0 to 11 pass and 12 fails; the second index is checked for swaps only.
bool PuzzleProgress::MovesFit(const std::vector<Move>& moves) const {
    const int tiles = static_cast<int>(game->Tiles().size());
    const Move::Kind kind = game->ReadBoard().cells.size() == game->Tiles().size()
                                ? Move::Kind::Turn
                                : Move::Kind::Swap;
    for (const Move& m : moves) {
        if (m.kind != kind || m.first < 0 || m.first >= tiles) return false;
        if (kind == Move::Kind::Swap && (m.second < 0 || m.second >= tiles)) return false;
    }
    return true;
}

void PuzzleProgress::Continue() {
    // Once a move has been made, Continue does nothing, so it cannot wipe out a game in progress.
    if (!saves || game == nullptr || isWon || !history.Empty()) return;
    const SavedGame* saved = saves->Find(key);
    if (!saved) return;
    std::string why;
    // The moves are checked before the board is touched. RestoreBoard changes the board when it
    // succeeds, so finding a bad move afterwards would leave the saved board in place without its
    // history.
    if (!MovesFit(saved->moves)) why = "its moves do not fit this board";
    if (why.empty() && game->RestoreBoard(saved->board, why)) {
        // History and clock are replaced only after the board has accepted the state. The save
        // itself is kept.
        history.Replace(saved->moves);
        clock.Restore(saved->seconds);
        ShowContinue(false);
        UpdateLabels();
        return;
    }
    engine::log::error("PuzzleProgress: the saved game of " + key + " does not fit the board (" +
                       why + "); it is removed");
    saves->Remove(key);
    ShowContinue(false);
}

bool PuzzleProgress::IsHintShown() const {
    return game != nullptr && game->imgHint != nullptr && game->imgHint->object().activeSelf();
}

bool PuzzleProgress::IsClockRunning() const {
    // Worked out from the current state on each call, so showing the hint or hiding the window
    // pauses the clock without an event.
    return !clock.IsFrozen() && engine::app::visible() && !IsHintShown();
}

bool PuzzleProgress::CanUndo() const {
    return game != nullptr && !history.Empty() && game->CanTakeBack();
}

void PuzzleProgress::Undo() {
    if (!CanUndo()) return;
    // The move leaves the history only after the board has taken it back; if the board refuses,
    // the count and the board still agree. Last() cannot be null here, as CanUndo requires a
    // non-empty history.
    if (!game->TakeBack(*history.Last())) return;
    history.Pop();
    UpdateLabels();
}

void PuzzleProgress::update() {
    engine::Engine* e = engine();
    if (!e) return;
    if (const engine::Input* input = e->subsystem<engine::Input>())
        if (input->key(engine::Key::Ctrl) && input->keyDown(engine::Key::Z)) Undo();
    // The whole real time of the frame: a window sleeps while nothing changes, and wakes
    // when the shown second turns over.
    clock.Advance(e->time().unscaledDeltaTime + e->time().idleTime, !IsClockRunning());
    if (panelPending && game != nullptr && !game->IsAnimationInProgress()) {
        // Cleared before showing, so the panel opens once per win and not on every frame.
        panelPending = false;
        if (winPanel != nullptr) winPanel->Show(history.Count(), clock.Seconds(), outcome);
    }
    UpdateLabels();
    // Asks for the next frame at the moment the label changes: at 65.25 seconds that is 0.75
    // seconds ahead, when "01:05" turns into "01:06". A stopped clock asks for none.
    if (IsClockRunning()) e->requestFrameIn(1.0 - std::fmod(clock.Seconds(), 1.0));
}

void PuzzleProgress::UpdateLabels() {
    // Assigning the same text again costs nothing: a label renders only when it changes.
    if (txtMoves != nullptr) txtMoves->text = MovesText(Moves());
    if (txtTime != nullptr) txtTime->text = TimeText(Seconds());
    // Refreshed on every update, not just after moves, because CanTakeBack also depends on whether
    // something is moving on the board.
    if (btnUndo != nullptr) btnUndo->interactable = CanUndo();
}

std::string PuzzleProgress::MovesText(int moves) {
    return "Moves: " + std::to_string(moves);
}

std::string PuzzleProgress::TimeText(double seconds) {
    return "Time: " + PlayClock::Format(seconds);
}

}  // namespace Games
