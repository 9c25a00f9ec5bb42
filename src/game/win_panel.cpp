#include "src/game/win_panel.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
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
    return "Best: " + std::to_string(best.fewestMoves) + " moves, " +
           PlayClock::Format(best.bestSeconds);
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

bool WinPanel::BoardInCanvas(float& bottom, float& height) const {
    if (game == nullptr) return false;
    const auto* camera = game->object().getComponent<engine::Camera>();
    const engine::Canvas* canvas = engine::canvasOf(object());
    if (!camera || !canvas || !(canvas->scaleFactor() > 0)) return false;
    const glm::vec3 pivot = game->fieldPivotPos;
    const float half = game->fieldSize.y * 0.5f + game->BaseSpacingScale() * 2.5f;
    const glm::vec3 low = camera->worldToScreenPoint(pivot - glm::vec3(0, half, 0));
    const glm::vec3 high = camera->worldToScreenPoint(pivot + glm::vec3(0, half, 0));
    bottom = low.y / canvas->scaleFactor();
    height = (high.y - low.y) / canvas->scaleFactor();
    return height > 0;
}

void WinPanel::Place() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect) return;
    float boardBottom = 0, boardHeight = 0;
    float top = panelHeight + margin;
    float height = panelHeight;
    if (BoardInCanvas(boardBottom, boardHeight)) {
        const float thirdLine = boardBottom + boardHeight / 3.0f;
        if (boardBottom >= panelHeight + 2 * margin) {
            top = boardBottom - margin;  // below the board, covering none of it
        } else if (thirdLine >= panelHeight + margin) {
            top = std::max(panelHeight + margin, boardBottom);  // over less than a third
        } else {
            top = thirdLine;  // squeezed into the lower third
            height = std::max(thirdLine - margin, 0.0f);
        }
    }
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, top};
    rect->sizeDelta = {-2 * margin, height};
}

void WinPanel::NextPicture() {
    engine::Engine* e = engine();
    if (!e) return;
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
