#pragma once
// UIPointerEvents: the UI event system's pointer handling, run by the UISystem once a frame
// after Input has been polled.
//
// Pointers are the touches of the frame (finger ids) or, in a frame without touches, the
// primary mouse button (pointer id -1): taking one or the other keeps a finger that Input
// also reports as the mouse from pressing twice.
//   - press (touch began, button went down): the topmost raycast target under the pointer
//     (over all canvases) is the pressed element; the first active, enabled Button at or
//     above its object is pressed, if it is interactable. A target with no such button
//     takes the press and nothing happens, as does a point over no UI. The press also
//     belongs to the first enabled ScrollRect at or above the target (or, over no target,
//     to the topmost scroll view whose viewport holds the point).
//   - move (every frame the pointer is held): when the press belongs to a scroll view and
//     the pointer gets further than its dragThreshold (screen pixels) from where it went
//     down, the press turns into a drag of that scroll view: the button lets go without a
//     click, and the content follows the pointer until the release. A drag never clicks.
//   - release (touch ended, button went up): the pressed button is let go; it is clicked
//     when the topmost raycast target under the release point belongs to the same button,
//     or, inside a scroll view, when the pointer never left the drag threshold (a touch
//     that stays within it is a click on what it began on). A drag ends, with inertia.
//   - cancel (touch canceled): the pressed button is let go without a click; a drag ends.
//   - wheel: the frame's wheel steps go to the scroll view under the mouse pointer.
// A button or scroll view destroyed or disabled while pressed is simply forgotten.
// Clicks on any raycast target: a press also notes the first object at or above the
// topmost target that carries an active, enabled PointerClickHandler (pointer_click_handler.h);
// a release that would click a button there (over that same object, or within a scroll
// view's threshold) tells each of that object's handlers, after the button's own click. A
// drag or a cancel tells nobody.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"

namespace engine {

class Button;
class Input;
class Object;
class ScrollRect;
class UISystem;

class UIPointerEvents {
public:
    static constexpr int kMousePointer = -1;

    UIPointerEvents();
    void dispatch(const Input& input, UISystem& ui);

    // The pressed button of a pointer, or nullptr.
    Button* pressedBy(int pointerId) const;
    // The scroll view a pointer drags, or nullptr.
    ScrollRect* draggedBy(int pointerId) const;
    // The button a press at `screenPoint` would reach, or nullptr.
    static Button* buttonAt(UISystem& ui, glm::vec2 screenPoint);
    // The object whose click handlers a press at `screenPoint` would reach, or nullptr.
    static Object* clickTargetAt(UISystem& ui, glm::vec2 screenPoint);

    void press(UISystem& ui, int pointerId, glm::vec2 screenPoint);
    void move(int pointerId, glm::vec2 screenPoint);
    void release(UISystem& ui, int pointerId, glm::vec2 screenPoint);
    void cancel(int pointerId);
    void wheel(UISystem& ui, glm::vec2 screenPoint, float steps);

private:
    struct Press {
        int pointer;
        Ref<Button> button;
        Ref<ScrollRect> scroll;
        glm::vec2 start;  // screen pixels, where the pointer went down
        bool dragging = false;
        Ref<Object> clickTarget;  // the object whose click handlers a release would tell
    };
    Press* find(int pointerId);
    std::vector<Press> presses_;
};

}  // namespace engine
