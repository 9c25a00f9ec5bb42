/*
 * Each update first hides the frame on a touch or click and drops a focus whose button has gone,
 * then handles the arrow keys, then Enter or Space. The focused button is remembered while the
 * frame is hidden, so the next arrow key brings the frame back at the same place. Candidates are
 * collected afresh for each search, so rebuilt thumbnails take part without being registered.
 */
#include "src/menu/menu_keyboard.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

ENGINE_DEFINE_COMPONENT(MenuKeyboard)
void MenuKeyboard::describe(engine::ClassBuilder<MenuKeyboard>& c) {
    c.field("root", &MenuKeyboard::root);
    c.field("focusFrame", &MenuKeyboard::focusFrame);
    c.field("focused", &MenuKeyboard::focused).isPrivate();
}

namespace {

// Walks the tree depth first in child order, which decides which button comes first when nothing
// is focused. An inactive object or the frame cuts off its whole subtree, while a button that
// cannot be pressed is left out but its children are still visited.
void collect(engine::Object& object, const engine::Object* skip,
             std::vector<engine::Button*>& out) {
    if (!object.activeSelf() || &object == skip) return;
    if (auto* button = object.getComponent<engine::Button>())
        if (button->interactable && button->enabled()) out.push_back(button);
    for (size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), skip, out);
}

glm::vec2 centreOf(const engine::Button& b) {
    return engine::canvasRectOf(b.object()).center();
}

// Scrolls every scroll view that holds `object` so that it shows (the thumbnails' view).
void scrollIntoView(const engine::Object& object) {
    for (engine::Object* o = object.parent(); o; o = o->parent())
        if (auto* scroll = o->getComponent<engine::ScrollRect>(); scroll && scroll->enabled())
            scroll->scrollToShow(object);
}

}  // namespace

void MenuKeyboard::OnAwake() {
    if (focusFrame != nullptr) focusFrame->Hide();
}

std::vector<engine::Button*> MenuKeyboard::Candidates() const {
    std::vector<engine::Button*> out;
    if (root != nullptr)
        collect(*root, focusFrame != nullptr ? &focusFrame->object() : nullptr, out);
    return out;
}

engine::Button* MenuKeyboard::Next(glm::vec2 dir) const {
    const std::vector<engine::Button*> all = Candidates();
    if (all.empty()) return nullptr;
    // Without a usable focus there is no starting point, so the direction is ignored and the first
    // candidate is taken.
    if (focused == nullptr || !focused->object().activeInHierarchy()) return all.front();
    const glm::vec2 from = centreOf(*focused);
    engine::Button* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (engine::Button* b : all) {
        if (b == focused.get()) continue;
        const glm::vec2 d = centreOf(*b) - from;
        // The dot product measures the way along dir, the cross product the distance to the side.
        // For dir (1, 0), a button at offset (100, 20) costs 100 + 2 * 20 = 140, so one at (130,
        // 0) wins with 130.
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.0f) continue;  // not that way
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead first: a step to the side costs twice a step forward.
        const float cost = along + 2.0f * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = b;
        }
    }
    // With no button that way, the focus stays where it is.
    return best ? best : focused.get();
}

void MenuKeyboard::Frame() {
    if (focusFrame == nullptr || focused == nullptr) return;
    focusFrame->ShowAround(engine::canvasRectOf(focused->object()));
}

void MenuKeyboard::update() {
    engine::Engine* e = engine();
    const engine::Input* input = e ? e->subsystem<engine::Input>() : nullptr;
    if (!input) return;
    const bool shown = focusFrame != nullptr && focusFrame->IsShown();
    // Hiding comes before the key handling, so an arrow key in the same frame shows the frame
    // again.
    if (shown && (input->touchCount() > 0 || input->mouseButtonDown(0))) focusFrame->Hide();
    // A focused button that went away (the thumbnails are rebuilt) hands the focus on.
    if (focused != nullptr && !focused->object().activeInHierarchy()) focused = nullptr;

    struct Step {
        engine::Key key;
        glm::vec2 dir;
    };
    constexpr Step steps[] = {{engine::Key::Left, {-1, 0}},
                              {engine::Key::Right, {1, 0}},
                              {engine::Key::Up, {0, 1}},
                              {engine::Key::Down, {0, -1}}};
    for (const Step& s : steps) {
        if (!input->keyDown(s.key)) continue;
        // A hidden frame with a remembered button is only shown again, without moving. Without a
        // focusFrame object the else branch still moves the focus.
        if (focused == nullptr || (focusFrame != nullptr && !focusFrame->IsShown())) {
            if (focused == nullptr) focused = Next(s.dir);
        } else {
            focused = Next(s.dir);
        }
        if (focused != nullptr) scrollIntoView(focused->object());
        Frame();
    }
    // The keys press a button only while the frame is visible, so a remembered but hidden focus
    // cannot be triggered.
    if ((input->keyDown(engine::Key::Return) || input->keyDown(engine::Key::Space)) &&
        focused != nullptr && focusFrame != nullptr && focusFrame->IsShown())
        focused->click();
    // Placed anew on each update while shown, so the frame follows its button when scrolling or
    // layout moves it.
    if (focusFrame != nullptr && focusFrame->IsShown()) Frame();
}
