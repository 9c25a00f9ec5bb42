/*
 * Opens the makers' other games on a click: their store page on Android, their website on other
 * platforms, and nothing on iPhone. Both addresses are built from the shared build settings at the
 * time of the click.
 */
#include "src/menu/button_more_games.h"

#include "engine/core/application.h"
#include "src/menu/build_settings.h"
#include "src/menu/button_click.h"
#include "src/menu/link_urls.h"

ENGINE_DEFINE_COMPONENT(ButtonMoreGames)
void ButtonMoreGames::describe(engine::ClassBuilder<ButtonMoreGames>& c) {
    c.requireComponents<engine::Button>();
}

void ButtonMoreGames::OnAwake() {
    ConnectClickOfOwnButton(*this, &ButtonMoreGames::OnButtonClick);
    BuildSettings::Get(engine());  // read at creation, so a bad file is reported at once
}

void ButtonMoreGames::OnButtonClick() {
    const BuildSettings& settings = BuildSettings::Get(engine());
    switch (engine::app::platform()) {
        case engine::RuntimePlatform::Android:
            // An empty name means the setting could not be read, so the click does nothing.
            if (!settings.publisherName.empty())
                engine::app::openURL(MoreGamesStoreUrl(settings.publisherName));
            break;
        case engine::RuntimePlatform::IPhone:
            break;
        case engine::RuntimePlatform::Other:
            if (!settings.website.empty()) engine::app::openURL(WebsiteUrl(settings.website));
            break;
    }
}
