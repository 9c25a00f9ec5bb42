#pragma once
// ButtonPrivacyPolicy: sits on a UI button. Opens the privacy policy on the makers' website, on
// every platform. The click is connected at creation, before the visibility rule runs, so a hidden
// button keeps its handler.
#include "src/framework/checked_component.h"

class ButtonPrivacyPolicy : public CheckedComponent {
    ENGINE_COMPONENT(ButtonPrivacyPolicy, CheckedComponent)
public:
    // What a click does.
    void OnButtonClick();

protected:
    void OnAwake() override;
};
