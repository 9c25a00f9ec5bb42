/*
 * Keeps a button's label in step with the music switch by a round trip: a click flips the switch,
 * Settings raises its event, and UpdateStatus rewrites the text from the getter.
 */
#include "src/audio/music_toggle_button.h"

#include "engine/core/object.h"
#include "src/audio/audio_settings.h"

namespace Audio {

ENGINE_DEFINE_COMPONENT(MusicToggleButton)
void MusicToggleButton::describe(engine::ClassBuilder<MusicToggleButton>& c) {
    c.field("txtStatus", &MusicToggleButton::txtStatus).isPrivate();
    c.operation("ToggleMusic", &MusicToggleButton::ToggleMusic);
}

void MusicToggleButton::OnAwake() {
    const engine::Object* label = object().child(0);
    txtStatus = label ? label->getComponent<engine::Text>() : nullptr;
    Settings::onMusicSettingChanged.Add(this, &MusicToggleButton::UpdateStatus);
    listening = true;
    // The event reports changes only, so the initial text has to be set here.
    UpdateStatus();
}

void MusicToggleButton::onDestroy() {
    // The flag skips the removal when OnAwake never got as far as subscribing.
    if (listening) Settings::onMusicSettingChanged.Remove(this, &MusicToggleButton::UpdateStatus);
    listening = false;
}

void MusicToggleButton::UpdateStatus() {
    if (txtStatus) txtStatus->text = Settings::IsMusicOn() ? "Music ON" : "Music OFF";
}

void MusicToggleButton::ToggleMusic() {
    Settings::SetIsMusicOn(!Settings::IsMusicOn());
}

}  // namespace Audio
