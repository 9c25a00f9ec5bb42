#include "src/menu/button_exit.h"

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "src/menu/button_click.h"

ENGINE_DEFINE_COMPONENT(ButtonExit)
void ButtonExit::describe(engine::ClassBuilder<ButtonExit>& c) {
    c.requireComponents<engine::Button>();
}

void ButtonExit::OnAwake() {
    ConnectClickOfOwnButton(*this, &ButtonExit::OnButtonClick);
    // Nothing to exit to on an iPhone or in a browser page.
    if (engine::app::platform() == engine::RuntimePlatform::IPhone || !engine::app::canQuit())
        object().setActive(false);
}

void ButtonExit::OnButtonClick() {
    engine::app::quit();
}
