/*
 * Lets a puzzle board be played with keys. Each update reads the keys, adjusts the index of the
 * focused tile and lays the frame around that tile again. The index counts tiles row by row, with
 * the column count read from the game. For a tap key, the tile's world position is turned into a
 * screen point and raised through the touch hub's own event.
 */
#include "src/game/board_keyboard.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Games {

ENGINE_DEFINE_COMPONENT(BoardKeyboard)
void BoardKeyboard::describe(engine::ClassBuilder<BoardKeyboard>& c) {
    c.field("game", &BoardKeyboard::game);
    c.field("focusFrame", &BoardKeyboard::focusFrame);
    c.field("focusedTile", &BoardKeyboard::focusedTile).isPrivate();
}

void BoardKeyboard::OnAwake() {
    if (focusFrame != nullptr) focusFrame->Hide();
}

void BoardKeyboard::update() {
    engine::Engine* e = engine();
    const engine::Input* input = e ? e->subsystem<engine::Input>() : nullptr;
    // The methods called below read game without testing it, so they depend on this return.
    if (!input || game == nullptr) return;
    const bool frameShown = focusFrame != nullptr && focusFrame->IsShown();
    // A finger or the mouse takes over: the frame goes until the next key.
    if (frameShown && (input->touchCount() > 0 || input->mouseButtonDown(0))) focusFrame->Hide();

    struct Step {
        engine::Key key;
        int dColumn, dRow;
    };
    constexpr Step steps[] = {{engine::Key::Left, -1, 0},
                              {engine::Key::Right, 1, 0},
                              {engine::Key::Up, 0, -1},
                              {engine::Key::Down, 0, 1}};
    for (const Step& s : steps) {
        if (!input->keyDown(s.key)) continue;
        // The first press only shows where the focus is.
        if (focusFrame == nullptr || focusFrame->IsShown()) MoveFocus(s.dColumn, s.dRow);
        ShowFrame();
    }
    if (input->keyDown(engine::Key::Space) || input->keyDown(engine::Key::Return)) {
        // Unlike an arrow key, a tap key acts at its first press even when the frame was hidden.
        ShowFrame();
        TapFocused();
    }
    if (input->keyDown(engine::Key::H) && !input->key(engine::Key::Ctrl)) game->ToggleHint();
    // The frame follows its tile (the tiles spread and close up).
    if (focusFrame != nullptr && focusFrame->IsShown()) ShowFrame();
}

// Column and row are clamped separately, so a step off an edge stays put and does not wrap into
// the next row. With 3 columns, 9 tiles and focus on 5 (column 2, row 1), Right stays on 5 and
// Down goes to 8.
void BoardKeyboard::MoveFocus(int dColumn, int dRow) {
    const int columns = std::max(game->tilesColumns, 1);
    const int count = static_cast<int>(game->Tiles().size());
    if (count == 0) return;
    const int rows = std::max(count / columns, 1);
    const int column = std::clamp(focusedTile % columns + dColumn, 0, columns - 1);
    const int row = std::clamp(focusedTile / columns + dRow, 0, rows - 1);
    // The last limit matters when there are fewer tiles than columns: with 2 tiles and 3 columns,
    // column 2 would give index 2, and this brings it back to 1.
    focusedTile = std::min(row * columns + column, count - 1);
}

bool BoardKeyboard::FocusedScreenPoint(glm::vec2& out) const {
    const auto& tiles = game->Tiles();
    if (focusedTile < 0 || focusedTile >= static_cast<int>(tiles.size())) return false;
    const engine::Ref<Tile>& tile = tiles[static_cast<size_t>(focusedTile)];
    const auto* camera = game->object().getComponent<engine::Camera>();
    if (tile == nullptr || !camera) return false;
    const glm::vec3 s = camera->worldToScreenPoint(tile->transform().position());
    out = {s.x, s.y};
    return true;
}

void BoardKeyboard::ShowFrame() {
    if (focusFrame == nullptr) return;
    const auto& tiles = game->Tiles();
    const auto* camera = game->object().getComponent<engine::Camera>();
    const engine::Canvas* canvas = engine::canvasOf(focusFrame->object());
    // The negated comparison turns away a NaN scale factor as well as zero or less, before it is
    // used as a divisor.
    if (focusedTile < 0 || focusedTile >= static_cast<int>(tiles.size()) || !camera || !canvas ||
        !(canvas->scaleFactor() > 0))
        return;
    const engine::Ref<Tile>& tile = tiles[static_cast<size_t>(focusedTile)];
    if (tile == nullptr) return;
    // The tile's cell: its size is the field's width over the columns.
    const float half =
        game->fieldSize.x / static_cast<float>(std::max(game->tilesColumns, 1)) * 0.5f;
    const glm::vec3 centre = tile->transform().position();
    // Two opposite corners of the cell are projected: a field 6 wide with 3 columns gives a half
    // of 1, so the cell spans 2 world units.
    const glm::vec3 low = camera->worldToScreenPoint(centre - glm::vec3(half, half, 0));
    const glm::vec3 high = camera->worldToScreenPoint(centre + glm::vec3(half, half, 0));
    const float scale = canvas->scaleFactor();
    engine::UIRect rect;
    // Dividing by the canvas scale turns pixels into canvas units: edges at 200 and 400 with a
    // scale of 2 give a minimum of 100 and a size of 100. Taking the smaller corner and the
    // absolute size keeps the rect valid if the projection swaps the corners.
    rect.min = glm::vec2(std::min(low.x, high.x), std::min(low.y, high.y)) / scale;
    rect.size = glm::abs(glm::vec2(high.x - low.x, high.y - low.y)) / scale;
    focusFrame->ShowAround(rect);
}

void BoardKeyboard::TapFocused() {
    glm::vec2 point;
    auto* hub = game->object().getComponent<TouchScreen>();
    if (!hub || !FocusedScreenPoint(point)) return;
    // The point is in screen pixels, as Game::HandleOnTapEvent expects; it drops a point over UI,
    // so a covered tile cannot be tapped by key either.
    hub->OnTapEvent.Raise(glm::vec3(point, 0.0f));
}

}  // namespace Games
