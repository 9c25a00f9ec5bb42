/*
 * A click reads the account from the build settings at that moment and opens the link PatreonUrl
 * builds from it; with an empty account the click does nothing, so no bare link is opened.
 */
#include "src/menu/button_patreon.h"

#include "engine/core/application.h"
#include "src/menu/build_settings.h"
#include "src/menu/button_click.h"
#include "src/menu/link_urls.h"

ENGINE_DEFINE_COMPONENT(ButtonPatreon)
void ButtonPatreon::describe(engine::ClassBuilder<ButtonPatreon>& c) {
    c.requireComponents<engine::Button>();
}

void ButtonPatreon::OnAwake() {
    ConnectClickOfOwnButton(*this, &ButtonPatreon::OnButtonClick);
    BuildSettings::Get(engine());
}

void ButtonPatreon::OnButtonClick() {
    const BuildSettings& settings = BuildSettings::Get(engine());
    if (!settings.patreonAccount.empty()) engine::app::openURL(PatreonUrl(settings.patreonAccount));
}
