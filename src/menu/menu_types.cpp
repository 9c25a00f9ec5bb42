/*
 * Hands the component classes of the menu, the ads and the audio controls to the caller's type
 * registry. Each class is named as a template argument, so its header has to be included here, and
 * this function registers only classes with a line of their own. It keeps no state; the registry
 * needs to live through the call.
 */
#include "src/menu/menu_types.h"

#include "engine/reflect/type_registry.h"
#include "src/ads/admob_ads.h"
#include "src/audio/music_toggle_button.h"
#include "src/audio/random_audiotrack_player.h"
#include "src/audio/sound_toggle_button.h"
#include "src/menu/button_exit.h"
#include "src/menu/button_more_games.h"
#include "src/menu/button_patreon.h"
#include "src/menu/button_privacy_policy.h"
#include "src/menu/button_rate_game.h"
#include "src/menu/focus_frame.h"
#include "src/menu/gui_menu.h"
#include "src/menu/menu_keyboard.h"
#include "src/menu/record_badges.h"
#include "src/menu/screenshots_maker.h"

void RegisterMenuTypes(engine::TypeRegistry& registry) {
    registry.add<GUIMenu>();
    registry.add<RecordBadges>();
    registry.add<MenuKeyboard>();
    registry.add<FocusFrame>();
    registry.add<ButtonExit>();
    registry.add<ButtonMoreGames>();
    registry.add<ButtonPatreon>();
    registry.add<ButtonPrivacyPolicy>();
    registry.add<ButtonRateGame>();
    registry.add<ScreenshotsMaker>();
    registry.add<AdMobAds>();
    registry.add<Audio::RandomAudiotrackPlayer>();
    registry.add<Audio::MusicToggleButton>();
    registry.add<Audio::SoundToggleButton>();
}
