#pragma once
// MenuKeyboard: keyboard play of the menu on desktop. The arrow keys move a focus frame
// over the buttons and thumbnails of the canvas (to the nearest one in that direction; the
// first press only shows the frame; a focused thumbnail is scrolled into the view that
// holds it), Enter or Space presses the focused one, and the next touch or click hides the
// frame. Escape keeps its meaning.
#include <vector>

#include "engine/ui/button.h"
#include "src/framework/checked_component.h"
#include "src/menu/focus_frame.h"

class MenuKeyboard : public CheckedComponent {
    ENGINE_COMPONENT(MenuKeyboard, CheckedComponent)
public:
    engine::Ref<engine::Object> root;  // the buttons under it take part (the canvas)
    engine::Ref<FocusFrame> focusFrame;

    engine::Button* Focused() const { return focused.get(); }

protected:
    void OnAwake() override;
    void update() override;

private:
    // The buttons that can take the focus now: active, interactable, not the frame's.
    std::vector<engine::Button*> Candidates() const;
    // The nearest candidate from the focused one in direction `dir` (canvas units, y up).
    engine::Button* Next(glm::vec2 dir) const;
    void Frame();

    engine::Ref<engine::Button> focused;
};
