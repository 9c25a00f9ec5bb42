/*
 * Startup connects the click and then deactivates the whole object on platforms other than Android
 * and iPhone. The handler tests the platform again by itself, so a click outside Android opens
 * nothing. An empty package id also ends the click, because the store link needs it to name the
 * game.
 */
#include "src/menu/button_rate_game.h"

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "src/menu/build_settings.h"
#include "src/menu/button_click.h"
#include "src/menu/link_urls.h"

ENGINE_DEFINE_COMPONENT(ButtonRateGame)
void ButtonRateGame::describe(engine::ClassBuilder<ButtonRateGame>& c) {
    c.requireComponents<engine::Button>();
}

void ButtonRateGame::OnAwake() {
    ConnectClickOfOwnButton(*this, &ButtonRateGame::OnButtonClick);
    BuildSettings::Get(engine());
    const engine::RuntimePlatform p = engine::app::platform();
    if (p != engine::RuntimePlatform::Android && p != engine::RuntimePlatform::IPhone)
        object().setActive(false);
}

void ButtonRateGame::OnButtonClick() {
    if (engine::app::platform() != engine::RuntimePlatform::Android) return;
    const BuildSettings& settings = BuildSettings::Get(engine());
    if (!settings.packageId.empty()) engine::app::openURL(RateGameStoreUrl(settings.packageId));
}
