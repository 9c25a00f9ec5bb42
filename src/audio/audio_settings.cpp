/*
 * Caches the two audio switches in static memory in front of the preference store. Both getters go
 * through Load(), which reads the two keys once; a setter updates the cache, then the store, then
 * raises its event.
 */
#include "src/audio/audio_settings.h"

#include "engine/core/preferences.h"

namespace Audio {

namespace {
constexpr const char* kMusicKey = "music";
constexpr const char* kSoundKey = "sound";
}  // namespace

MulticastEvent<> Settings::onMusicSettingChanged;
MulticastEvent<> Settings::onSoundSettingChanged;
bool Settings::areSettingsLoaded = false;
bool Settings::isMusicOn = false;
bool Settings::isSoundOn = false;

void Settings::Load() {
    if (areSettingsLoaded) return;
    const engine::Preferences& store = engine::Preferences::shared();
    isMusicOn = store.getInt(kMusicKey, 1) != 0;
    isSoundOn = store.getInt(kSoundKey, 1) != 0;
    areSettingsLoaded = true;
}

bool Settings::IsMusicOn() {
    Load();
    return isMusicOn;
}

bool Settings::IsSoundOn() {
    Load();
    return isSoundOn;
}

void Settings::SetIsMusicOn(bool value) {
    // Comparing through the getter forces the load. The raw field is false until then, so a first
    // call that turns music off would be taken for no change.
    if (value == IsMusicOn()) return;
    isMusicOn = value;
    engine::Preferences::shared().setInt(kMusicKey, value ? 1 : 0);
    // Raised last, so a listener that calls the getter sees the new value.
    if (!onMusicSettingChanged.Empty()) onMusicSettingChanged.Raise();
}

void Settings::SetIsSoundOn(bool value) {
    if (value == IsSoundOn()) return;
    isSoundOn = value;
    engine::Preferences::shared().setInt(kSoundKey, value ? 1 : 0);
    if (!onSoundSettingChanged.Empty()) onSoundSettingChanged.Raise();
}

void Settings::ResetForTests() {
    areSettingsLoaded = false;
    isMusicOn = false;
    isSoundOn = false;
}

}  // namespace Audio
