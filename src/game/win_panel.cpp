#include "src/game/win_panel.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "src/game/play_clock.h"
#include "src/menu/picture_order.h"
#include "src/menu/puzzle_selection.h"

namespace Games {

ENGINE_DEFINE_COMPONENT(WinPanel)
void WinPanel::describe(engine::ClassBuilder<WinPanel>& c) {
    c.field("game", &WinPanel::game);
    c.field("txtResult", &WinPanel::txtResult);
    c.field("txtBest", &WinPanel::txtBest);
    c.field("newBestMark", &WinPanel::newBestMark);
    c.field("panelHeight", &WinPanel::panelHeight);
    c.field("margin", &WinPanel::margin).attr(markers<CanBeZero>());
    c.field("newBest", &WinPanel::newBest).isPrivate();
    c.operation("NextPicture", &WinPanel::NextPicture);
    c.operation("ExitToMenu", &WinPanel::ExitToMenu);
}

std::string WinPanel::ResultText(int moves, double seconds) {
    return "Moves: " + std::to_string(moves) + "   Time: " + PlayClock::Format(seconds);
}

std::string WinPanel::BestText(const PuzzleRecord& best) {
    return "Best: " + std::to_string(best.fewestMoves) +
           (best.fewestMoves == 1 ? " move, " : " moves, ") + PlayClock::Format(best.bestSeconds);
}

void WinPanel::Show(int moves, double seconds, const RecordOutcome& outcome) {
    newBest = outcome.IsNewBest();
    if (txtResult != nullptr) txtResult->text = ResultText(moves, seconds);
    if (txtBest != nullptr) txtBest->text = BestText(outcome.best);
    if (newBestMark != nullptr) newBestMark->setActive(newBest);
    object().setActive(true);
    Place();
}

void WinPanel::Hide() {
    object().setActive(false);
}

bool WinPanel::IsShown() const {
    return object().activeSelf();
}

bool WinPanel::BoardInCanvas(engine::UIRect& board, engine::UIRect& canvasRect) const {
    if (game == nullptr) return false;
    const auto* camera = game->object().getComponent<engine::Camera>();
    const engine::Canvas* canvas = engine::canvasOf(object());
    if (!camera || !canvas || !(canvas->scaleFactor() > 0)) return false;
    const float scale = canvas->scaleFactor();
    // The field with the spread of a game in play (two and a half gaps at most per side).
    const glm::vec2 half = game->fieldSize * 0.5f + glm::vec2(game->BaseSpacingScale() * 2.5f);
    const glm::vec3 pivot = game->fieldPivotPos;
    const glm::vec3 low = camera->worldToScreenPoint(pivot - glm::vec3(half, 0));
    const glm::vec3 high = camera->worldToScreenPoint(pivot + glm::vec3(half, 0));
    board.min = glm::vec2(std::min(low.x, high.x), std::min(low.y, high.y)) / scale;
    board.size = glm::abs(glm::vec2(high - low)) / scale;
    canvasRect = engine::canvasRectOf(canvas->object());
    return board.size.x > 0 && board.size.y > 0;
}

void WinPanel::Place() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect) return;
    engine::UIRect board, screen;
    float left = margin, width = 0, top = panelHeight + margin, height = panelHeight;
    if (BoardInCanvas(board, screen)) {
        width = std::min(board.size.x, screen.size.x - 2 * margin);
        left = std::max(board.min.x + (board.size.x - width) * 0.5f, screen.min.x + margin);
        const float bottom = board.min.y;
        // Below the board when the panel fits there; else its top on the line a third of
        // the board up from its bottom, so the upper two thirds stay in view.
        top = bottom >= panelHeight + 2 * margin ? bottom - margin : bottom + board.size.y / 3.0f;
        height = std::max(std::min(panelHeight, top - margin), 0.0f);
    } else {
        width = std::max(engine::canvasRectOf(object()).size.x, panelHeight);
    }
    // The rect is placed in its parent's (the safe area's), whose corner may be inset.
    const glm::vec2 origin =
        object().parent() ? engine::canvasRectOf(*object().parent()).min : glm::vec2(0, 0);
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 1};
    rect->anchoredPosition = glm::vec2(left, top) - origin;
    rect->sizeDelta = {width, height};
}

void WinPanel::NextPicture() {
    engine::Engine* e = engine();
    if (!e) return;
    // Started straight into a puzzle scene: its fallback picture belongs to no theme, so the
    // next picture is the first of the menu's first theme, on the board's own grid.
    if (PuzzleSelection::selectedTheme.name.empty() && game != nullptr)
        PuzzleSelection::SelectFirstThemeAt({game->tilesColumns, game->tilesRows});
    const std::string next = PictureOrder::NextPicture(*e, PuzzleSelection::selectedTheme.name,
                                                       PuzzleSelection::selectedPictureName);
    if (!next.empty()) PuzzleSelection::selectedPictureName = next;
    e->time().timeScale = 1.0f;
    e->loadScene(e->sceneName());
}

void WinPanel::ExitToMenu() {
    if (game != nullptr) game->ExitToMenu();
}

}  // namespace Games
