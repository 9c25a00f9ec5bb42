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
//     takes the press and nothing happens, as does a point over no UI.
//   - release (touch ended, button went up): the pressed button is let go; it is clicked
//     when the topmost raycast target under the release point belongs to the same button.
//   - cancel (touch canceled): the pressed button is let go without a click.
// A button destroyed or disabled while pressed is simply forgotten.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"

namespace engine {

class Button;
class Input;
class UISystem;

class UIPointerEvents {
public:
    static constexpr int kMousePointer = -1;

    UIPointerEvents();
    void dispatch(const Input& input, UISystem& ui);

    // The pressed button of a pointer, or nullptr.
    Button* pressedBy(int pointerId) const;
    // The button a press at `screenPoint` would reach, or nullptr.
    static Button* buttonAt(UISystem& ui, glm::vec2 screenPoint);

    void press(UISystem& ui, int pointerId, glm::vec2 screenPoint);
    void release(UISystem& ui, int pointerId, glm::vec2 screenPoint);
    void cancel(int pointerId);

private:
    struct Press {
        int pointer;
        Ref<Button> button;
    };
    std::vector<Press> presses_;
};

}  // namespace engine
