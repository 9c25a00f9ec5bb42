#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(SafeArea)

void SafeArea::describe(ClassBuilder<SafeArea>& c) {
    c.builtIn();
    c.field("avoidBanner", &SafeArea::avoidBanner);
    c.field("left", &SafeArea::left);
    c.field("top", &SafeArea::top);
    c.field("right", &SafeArea::right);
    c.field("bottom", &SafeArea::bottom);
}

UIRect SafeArea::safeCanvasRect() const {
    const Canvas* canvas = canvasOf(object());
    UISystem* ui = canvas ? canvas->uiSystem() : nullptr;
    if (!canvas || !ui) return {};
    const glm::vec2 screen = ui->screenSize();
    const ScreenInsets in = ui->safeAreaInsets();
    float l = left ? in.left : 0, t = top ? in.top : 0, r = right ? in.right : 0;
    float b = bottom ? in.bottom : 0;
    // The banner lies across the bottom of the screen: the rect ends above whichever of it
    // and the bottom inset reaches higher.
    if (avoidBanner) b = std::max(b, ui->bannerHeight());
    const UIRect pixels = UIRect{{l, b}, {screen.x - l - r, screen.y - t - b}};
    const float scale = canvas->scaleFactorFor(screen);
    UIRect out = pixels.scaled(glm::vec2(1.0f / scale));
    out.size = glm::max(out.size, glm::vec2(0.0f));
    return out;
}

void SafeArea::apply(const UIRect& parentRect) {
    RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    const UIRect safe = safeCanvasRect();
    if (safe.empty() && parentRect.empty()) return;
    // Stretched over the parent, with offsets that bring each edge to the safe rect's.
    const glm::vec2 lo = safe.min - parentRect.min;
    const glm::vec2 hi = safe.max() - parentRect.max();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = hi - lo;
    rt->anchoredPosition = lo + rt->sizeDelta * rt->pivot;
}

}  // namespace engine
