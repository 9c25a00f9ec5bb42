#pragma once
// ButtonRateGame: sits on a UI button. Opens the game's own store page on Android so the player can
// rate it; does nothing elsewhere. Shown only on Android and iPhone. The click is connected at
// creation, before the visibility rule runs, so a hidden button keeps its handler.
#include "src/framework/checked_component.h"

class ButtonRateGame : public CheckedComponent {
    ENGINE_COMPONENT(ButtonRateGame, CheckedComponent)
public:
    // What a click does.
    void OnButtonClick();

protected:
    void OnAwake() override;
};
