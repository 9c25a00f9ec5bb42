/*
 * The click handler reads the website from the build settings and lets PrivacyPolicyUrl add the
 * policy page to it; an empty website ends the click without opening anything, since the link
 * would have no host.
 */
#include "src/menu/button_privacy_policy.h"

#include "engine/core/application.h"
#include "src/menu/build_settings.h"
#include "src/menu/button_click.h"
#include "src/menu/link_urls.h"

ENGINE_DEFINE_COMPONENT(ButtonPrivacyPolicy)
void ButtonPrivacyPolicy::describe(engine::ClassBuilder<ButtonPrivacyPolicy>& c) {
    c.requireComponents<engine::Button>();
}

void ButtonPrivacyPolicy::OnAwake() {
    ConnectClickOfOwnButton(*this, &ButtonPrivacyPolicy::OnButtonClick);
    BuildSettings::Get(engine());
}

void ButtonPrivacyPolicy::OnButtonClick() {
    const BuildSettings& settings = BuildSettings::Get(engine());
    if (!settings.website.empty()) engine::app::openURL(PrivacyPolicyUrl(settings.website));
}
