#pragma once
// ButtonPatreon: sits on a UI button. Opens the makers' page on the Patreon service, on every
// platform. The click is connected at creation, before the visibility rule runs, so a hidden button
// keeps its handler.
#include "src/framework/checked_component.h"

class ButtonPatreon : public CheckedComponent {
    ENGINE_COMPONENT(ButtonPatreon, CheckedComponent)
public:
    // What a click does.
    void OnButtonClick();

protected:
    void OnAwake() override;
};
