#pragma once
// ButtonMoreGames: sits on a UI button. Opens the makers' other games: on Android the store's
// search for their publisher name, on desktops their website, on iPhone nothing. The click is
// connected at creation, before the visibility rule runs, so a hidden button keeps its handler.
#include "src/framework/checked_component.h"

class ButtonMoreGames : public CheckedComponent {
    ENGINE_COMPONENT(ButtonMoreGames, CheckedComponent)
public:
    // What a click does.
    void OnButtonClick();

protected:
    void OnAwake() override;
};
