#include "src/game/puzzle_progress.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace Games {

ENGINE_DEFINE_COMPONENT(PuzzleProgress)
void PuzzleProgress::describe(engine::ClassBuilder<PuzzleProgress>& c) {
    c.field("game", &PuzzleProgress::game);
    c.field("txtMoves", &PuzzleProgress::txtMoves);
    c.field("txtTime", &PuzzleProgress::txtTime);
    c.field("btnUndo", &PuzzleProgress::btnUndo).attr(markers<CanBeNull>());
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
}

void PuzzleProgress::OnAwake() {
    if (game == nullptr) return;
    game->OnNewGameEvent.Add(this, &PuzzleProgress::OnNewGame);
    game->OnMoveEvent.Add(this, &PuzzleProgress::OnMove);
    game->OnGameWonEvent.Add(this, &PuzzleProgress::OnGameWon);
    subscribed = true;
    UpdateLabels();
}

void PuzzleProgress::onDestroy() {
    if (!subscribed || game == nullptr) return;
    game->OnNewGameEvent.Remove(this, &PuzzleProgress::OnNewGame);
    game->OnMoveEvent.Remove(this, &PuzzleProgress::OnMove);
    game->OnGameWonEvent.Remove(this, &PuzzleProgress::OnGameWon);
    subscribed = false;
}

void PuzzleProgress::OnNewGame() {
    history.Clear();
    clock.Reset();
    UpdateLabels();
}

void PuzzleProgress::OnMove(Move move) {
    history.Push(move);
    UpdateLabels();
}

void PuzzleProgress::OnGameWon() {
    clock.Freeze();
    UpdateLabels();
}

bool PuzzleProgress::IsHintShown() const {
    return game != nullptr && game->imgHint != nullptr && game->imgHint->object().activeSelf();
}

bool PuzzleProgress::IsClockRunning() const {
    return !clock.IsFrozen() && engine::app::visible() && !IsHintShown();
}

bool PuzzleProgress::CanUndo() const {
    return game != nullptr && !history.Empty() && game->CanTakeBack();
}

void PuzzleProgress::Undo() {
    if (!CanUndo()) return;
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
    UpdateLabels();
    if (IsClockRunning()) e->requestFrameIn(1.0 - std::fmod(clock.Seconds(), 1.0));
}

void PuzzleProgress::UpdateLabels() {
    // Assigning the same text again costs nothing: a label renders only when it changes.
    if (txtMoves != nullptr) txtMoves->text = MovesText(Moves());
    if (txtTime != nullptr) txtTime->text = TimeText(Seconds());
    if (btnUndo != nullptr) btnUndo->interactable = CanUndo();
}

std::string PuzzleProgress::MovesText(int moves) {
    return "Moves: " + std::to_string(moves);
}

std::string PuzzleProgress::TimeText(double seconds) {
    return "Time: " + PlayClock::Format(seconds);
}

}  // namespace Games
