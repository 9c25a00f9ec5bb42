/*
 * Builds a hollow rectangle once from four image bars, then moves and sizes only the parent rect;
 * the bars follow through their anchors. Showing and hiding switch the object's own active flag,
 * which IsShown reads back, so there is no second state to keep in step. Colour and bar width are
 * taken at creation, so a later change does not restyle existing bars.
 */
#include "src/menu/focus_frame.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

ENGINE_DEFINE_COMPONENT(FocusFrame)
void FocusFrame::describe(engine::ClassBuilder<FocusFrame>& c) {
    c.field("color", &FocusFrame::color);
    c.field("thickness", &FocusFrame::thickness);
}

void FocusFrame::OnAwake() {
    engine::Engine* e = engine();
    if (!e || built) return;
    built = true;
    if (!object().getComponent<engine::RectTransform>())
        object().addComponent<engine::RectTransform>();
    // Bottom, top, left, right: each stretched along one edge of the frame's rect.
    struct Bar {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, size;
    };
    // A size of 0 along an edge means the full length between the two anchors. The pivot lies on
    // that edge, so the bar's thickness extends inward from it.
    const Bar bars[] = {
        {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, thickness}},
        {"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, thickness}},
        {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {thickness, 0}},
        {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {thickness, 0}},
    };
    for (const Bar& b : bars) {
        engine::Object& bar = e->createObject(b.name, &object());
        auto& rect = bar.addComponent<engine::RectTransform>();
        rect.anchorMin = b.anchorMin;
        rect.anchorMax = b.anchorMax;
        rect.pivot = b.pivot;
        rect.sizeDelta = b.size;
        auto& image = bar.addComponent<engine::Image>();
        image.color = color;
        image.raycastTarget = false;
    }
}

void FocusFrame::ShowAround(const engine::UIRect& around) {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect) return;
    // Just outside the element, so the frame does not hide its edges.
    const glm::vec2 grow(thickness * 0.5f, thickness * 0.5f);
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    // With thickness 10, grow is 5: an element at (100, 50) sized 200 x 40 gives a frame at (95,
    // 45) sized 210 x 50.
    rect->anchoredPosition = around.min - grow;
    rect->sizeDelta = around.size + 2.0f * grow;
    object().setAsLastSibling();  // drawn over everything else of the canvas
    object().setActive(true);
}

void FocusFrame::Hide() {
    object().setActive(false);
}

bool FocusFrame::IsShown() const {
    return object().activeSelf();
}
