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
    if (engine::app::platform() == engine::RuntimePlatform::IPhone) object().setActive(false);
}

void ButtonExit::OnButtonClick() {
    engine::app::quit();
}
