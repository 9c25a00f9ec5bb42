#pragma once
// ButtonExit: sits on a UI button. Quits the application. Hidden on iPhone, where apps do not quit
// themselves. The click is connected at creation, before the visibility rule runs, so a hidden
// button keeps its handler.
#include "src/framework/checked_component.h"

class ButtonExit : public CheckedComponent {
    ENGINE_COMPONENT(ButtonExit, CheckedComponent)
public:
    // What a click does.
    void OnButtonClick();

protected:
    void OnAwake() override;
};
