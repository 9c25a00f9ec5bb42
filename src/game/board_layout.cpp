#include "src/game/board_layout.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace Games {

ENGINE_DEFINE_COMPONENT(BoardLayout)
void BoardLayout::describe(engine::ClassBuilder<BoardLayout>& c) {
    c.field("area", &BoardLayout::area);
    c.field("board", &BoardLayout::board).isPrivate();
    c.field("camera", &BoardLayout::camera).isPrivate();
}

namespace {

// Gaps the outermost tile of a line of `count` moves out from the field's edge during play:
// the outer offsets are count / 2 gaps, half a gap more on the long side of an even line.
float OuterGaps(int count) {
    return static_cast<float>(count / 2) + (count % 2 == 0 ? 0.5f : 0.0f);
}

}  // namespace

void BoardLayout::OnAwake() {
    board = object().getComponent<GameWithTiles>();
    camera = object().getComponent<engine::Camera>();
}

void BoardLayout::update() {
    Apply();
}

float BoardLayout::BoardMargin() const {
    if (board == nullptr) return 0;
    const int columns = std::max(board->tilesColumns, 1), rows = std::max(board->tilesRows, 1);
    const float spread = std::max(OuterGaps(columns), OuterGaps(rows)) * board->BaseSpacingScale();
    // A background is drawn a little larger than its tile: the frame round the piece.
    float frame = 0;
    const float tile = board->fieldSize.x / static_cast<float>(columns);
    for (const engine::Ref<Tile>& t : board->Tiles()) {
        if (t == nullptr || t->Bg() == nullptr) continue;
        const glm::vec3 size = t->Bg()->worldBounds().size();
        frame = std::max(0.0f, (std::max(size.x, size.y) - tile) * 0.5f);
        break;
    }
    return spread + frame;
}

void BoardLayout::Apply() {
    if (board == nullptr || camera == nullptr || area == nullptr) return;
    const engine::UIRect room = area->screenRect();
    const glm::vec2 field = board->fieldSize;
    const glm::ivec2 output = camera->pixelSize();
    if (!(room.size.x > 0) || !(room.size.y > 0) || !(field.x > 0) || !(field.y > 0) ||
        output.x <= 0 || output.y <= 0)
        return;

    // Pixels per world unit: the field and its margin as large as the room allows.
    const float margin = 2.0f * BoardMargin();
    float scale = std::min(room.size.x / (field.x + margin), room.size.y / (field.y + margin));
    // A whole number of pixels across, so the field's edges are pixel edges.
    scale = std::floor(field.x * scale) / field.x;
    if (!(scale > 0) || !std::isfinite(scale)) return;
    const glm::vec2 fieldPixels = field * scale;
    const glm::vec2 corner = glm::round(room.center() - fieldPixels * 0.5f);
    fieldScreenRect = {corner, fieldPixels};

    // The field's centre, seen from the camera, lands on the centre of that rect.
    const glm::vec2 out(output);
    camera->fitWidth = 0;
    camera->orthographicSize = out.y * 0.5f / scale;
    const glm::vec4 seen = camera->viewMatrix() * glm::vec4(board->fieldPivotPos, 1.0f);
    const glm::vec2 target = corner + fieldPixels * 0.5f;
    camera->lensShift = (target - glm::vec2(seen.x, seen.y) * scale) / out - glm::vec2(0.5f);
    PlaceHint();
}

void BoardLayout::PlaceHint() {
    if (board->imgHint == nullptr) return;
    engine::Object& hint = board->imgHint->object();
    auto* rt = hint.getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::canvasOf(hint);
    if (!rt || !canvas) return;
    const float unit = canvas->scaleFactor();
    if (!(unit > 0)) return;
    const engine::UIRect parent =
        hint.parent() ? engine::canvasRectOf(*hint.parent()) : canvas->rect();
    const glm::vec2 size = fieldScreenRect.size / unit;
    const glm::vec2 min = fieldScreenRect.min / unit - parent.min;
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->sizeDelta = size;
    rt->anchoredPosition = min + size * rt->pivot;
}

}  // namespace Games
