#pragma once
// FocusFrame: the visible frame of keyboard play, a hollow rectangle drawn over the UI
// element or the tile that has the keyboard's focus. Its object is a child of the canvas;
// the four bars are made when it is created and never catch pointer presses.
#include "engine/core/color.h"
#include "engine/ui/ui_rect.h"
#include "src/framework/checked_component.h"

class FocusFrame : public CheckedComponent {
    ENGINE_COMPONENT(FocusFrame, CheckedComponent)
public:
    engine::Color color{1.0f, 0.82f, 0.25f, 1.0f};
    float thickness = 10;  // canvas units

    // Shows the frame around `rect` (canvas units, y up, origin at the canvas's bottom-left).
    void ShowAround(const engine::UIRect& rect);
    void Hide();
    bool IsShown() const;

protected:
    void OnAwake() override;

private:
    bool built = false;
};
