/*
 * Scrolls a child rect under a viewport by changing only the child's anchoredPosition; the scroll
 * offset is worked out from the two rects and never stored. A drag runs through beginDrag, dragTo
 * and endDrag, and the velocity it leaves behind is used up by update. Drag, wheel and inertia all
 * finish in clampContent, which pulls the content back into bounds and zeroes the velocity of an
 * axis it corrects. Without a usable content transform these calls move nothing.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ScrollRect)

void ScrollRect::describe(ClassBuilder<ScrollRect>& c) {
    c.builtIn();
    c.field("content", &ScrollRect::content);
    c.field("horizontal", &ScrollRect::horizontal);
    c.field("vertical", &ScrollRect::vertical);
    c.field("inertia", &ScrollRect::inertia);
    c.field("decelerationRate", &ScrollRect::decelerationRate);
    c.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    c.field("dragThreshold", &ScrollRect::dragThreshold);
    c.field("velocity", &ScrollRect::velocity_).isPrivate();
    c.field("dragging", &ScrollRect::dragging_).isPrivate();
}

namespace {
// Below this speed (canvas units per second) inertia stops.
constexpr float kRestSpeed = 1.0f;
// Shifts smaller than this (canvas units) are rounding, not a bound being hit.
constexpr float kSlack = 1e-3f;

// Unscaled time keeps scrolling independent of the game's time scale. A missing engine or an
// unusable delta gives 0, which callers must test before dividing by it.
float realDelta(const Component& c) {
    const Engine* e = c.engine();
    const float dt = e ? e->time().unscaledDeltaTime : 0.0f;
    return std::isfinite(dt) && dt > 0 ? dt : 0.0f;
}
}  // namespace

RectTransform* ScrollRect::contentTransform() const {
    if (RectTransform* rt = content.get()) {
        // A content set to something other than a direct child does not fall back to the child
        // search below, because the offsets assume the content's parent rect is the viewport.
        if (rt->object().parent() == &object()) return rt;
        if (!warnedContent_) {
            warnedContent_ = true;
            log::error("engine::ScrollRect: '" + object().path() + "' content '" +
                       rt->object().path() + "' is not a child of the viewport; nothing scrolls");
        }
        return nullptr;
    }
    for (const auto& child : object().children())
        if (RectTransform* rt = child->getComponent<RectTransform>()) return rt;
    return nullptr;
}

UIRect ScrollRect::viewportRect() const {
    return canvasRectOf(object());
}

glm::vec2 ScrollRect::scrollOffset() const {
    const RectTransform* rt = contentTransform();
    if (!rt) return {0, 0};
    const UIRect v = viewportRect();
    const UIRect c = rt->rectIn(v);
    // The y axis points up, so the offset grows as the content rises: a viewport top at 100 and a
    // content top at 130 give 30.
    return {v.min.x - c.min.x, c.max().y - v.max().y};
}

glm::vec2 ScrollRect::maxScrollOffset() const {
    const RectTransform* rt = contentTransform();
    if (!rt) return {0, 0};
    const UIRect v = viewportRect();
    const UIRect c = rt->rectIn(v);
    return {horizontal ? std::max(0.0f, c.size.x - v.size.x) : 0.0f,
            vertical ? std::max(0.0f, c.size.y - v.size.y) : 0.0f};
}

void ScrollRect::setScrollOffset(glm::vec2 offset) {
    RectTransform* rt = contentTransform();
    if (!rt) return;
    const glm::vec2 target = glm::clamp(offset, glm::vec2(0.0f), maxScrollOffset());
    const glm::vec2 now = scrollOffset();
    // The signs differ because a larger x offset moves the content left, while a larger y offset
    // moves it up.
    if (horizontal) rt->anchoredPosition.x -= target.x - now.x;
    if (vertical) rt->anchoredPosition.y += target.y - now.y;
    velocity_ = {0, 0};
}

// The top and left edges win when the target is larger than the viewport. For a viewport from 0 to
// 100 and a target from -150 to -10, showing the bottom would take 150, but only 110 fits before
// the target's top meets the viewport's, so the offset grows by 110.
void ScrollRect::scrollToShow(const Object& target) {
    const UIRect v = viewportRect();
    const UIRect t = canvasRectOf(target);
    glm::vec2 offset = scrollOffset();
    if (t.max().y > v.max().y)
        offset.y -= t.max().y - v.max().y;
    else if (t.min.y < v.min.y)
        offset.y += std::min(v.min.y - t.min.y, v.max().y - t.max().y);
    if (t.min.x < v.min.x)
        offset.x -= v.min.x - t.min.x;
    else if (t.max().x > v.max().x)
        offset.x += std::min(t.max().x - v.max().x, t.min.x - v.min.x);
    setScrollOffset(offset);
}

glm::vec2 ScrollRect::pointerToCanvas(glm::vec2 screenDelta) const {
    const Canvas* canvas = canvasOf(object());
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    glm::vec2 d = screenDelta / scale;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    return d;
}

void ScrollRect::moveContent(glm::vec2 delta) {
    RectTransform* rt = contentTransform();
    if (!rt) return;
    if (horizontal) rt->anchoredPosition.x += delta.x;
    if (vertical) rt->anchoredPosition.y += delta.y;
    // The clamp may zero velocity_, so callers must read it again after this call.
    clampContent(viewportRect());
}

void ScrollRect::beginDrag(glm::vec2 screenPoint) {
    RectTransform* rt = contentTransform();
    if (!rt) return;
    dragging_ = true;
    dragStartPointer_ = screenPoint;
    dragStartContent_ = lastContent_ = rt->anchoredPosition;
    velocity_ = {0, 0};
}

void ScrollRect::dragTo(glm::vec2 screenPoint) {
    RectTransform* rt = contentTransform();
    if (!dragging_ || !rt) return;
    // The distance is taken from the press point, not from the last call. Once the content is held
    // at an edge, the pointer has to come back over the excess before the content moves again.
    const glm::vec2 d = pointerToCanvas(screenPoint - dragStartPointer_);
    if (horizontal) rt->anchoredPosition.x = dragStartContent_.x + d.x;
    if (vertical) rt->anchoredPosition.y = dragStartContent_.y + d.y;
    clampContent(viewportRect());
    // The pointer's speed, smoothed over about a tenth of a second.
    if (const float dt = realDelta(*this); dt > 0) {
        // Measured after the clamp, so content pinned at an edge builds up no speed. With dt 0.02
        // the weight is 0.2: a velocity of 0 under a pointer moving at 500 becomes 100.
        const glm::vec2 now = (rt->anchoredPosition - lastContent_) / dt;
        velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    lastContent_ = rt->anchoredPosition;
}

void ScrollRect::endDrag() {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::scrollWheel(float steps) {
    if (!std::isfinite(steps) || steps == 0) return;
    // A wheel step cancels any glide, which would otherwise go on adding to the movement.
    velocity_ = {0, 0};
    const float units = steps * scrollSensitivity;
    // Away from the user shows what lies above (or, scrolling sideways only, to the left).
    if (vertical)
        moveContent({0, -units});
    else if (horizontal)
        moveContent({units, 0});
}

void ScrollRect::clampContent(const UIRect& v) {
    RectTransform* rt = contentTransform();
    if (!rt) return;
    const UIRect c = rt->rectIn(v);
    if (vertical) {
        float shift = 0;
        // Content that fits is tested first, as it must sit at the top even when its bottom edge
        // is also off. For taller content, a viewport from 0 to 100 and content from -50 to 80
        // give a shift of 20.
        if (c.size.y <= v.size.y || c.max().y < v.max().y)
            shift = v.max().y - c.max().y;  // the top edges meet
        else if (c.min.y > v.min.y)
            shift = v.min.y - c.min.y;  // the bottom edges meet
        // Without the slack, a rounding error at an edge would count as a hit and stop the glide.
        if (std::abs(shift) > kSlack) {
            rt->anchoredPosition.y += shift;
            velocity_.y = 0;
        }
    }
    if (horizontal) {
        float shift = 0;
        if (c.size.x <= v.size.x || c.min.x > v.min.x)
            shift = v.min.x - c.min.x;  // the left edges meet
        else if (c.max().x < v.max().x)
            shift = v.max().x - c.max().x;  // the right edges meet
        if (std::abs(shift) > kSlack) {
            rt->anchoredPosition.x += shift;
            velocity_.x = 0;
        }
    }
}

void ScrollRect::update() {
    if (dragging_ || (velocity_.x == 0 && velocity_.y == 0)) return;
    if (!inertia) {
        velocity_ = {0, 0};
        return;
    }
    const float dt = realDelta(*this);
    if (dt <= 0) return;
    const glm::vec2 v = velocity_;
    moveContent(v * dt);  // may stop an axis at a bound
    const float rate = std::clamp(decelerationRate, 0.0f, 1.0f);
    // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two
    // half-second steps keep about 0.367 each, which multiplies to 0.135. A rate of 0 stops after
    // one step, and a rate of 1 glides until an edge.
    velocity_ *= std::pow(rate, dt);
    if (std::hypot(velocity_.x, velocity_.y) < kRestSpeed) velocity_ = {0, 0};
    // Still gliding: the window's loop must not fall asleep before it stops.
    if (velocity_.x != 0 || velocity_.y != 0)
        if (Engine* e = engine()) e->requestFrame();
}

void ScrollRect::onDisable() {
    // Dropping both here keeps an old drag or glide from resuming when the component is enabled
    // again.
    dragging_ = false;
    velocity_ = {0, 0};
}

}  // namespace engine
