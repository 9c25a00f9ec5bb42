/*
 * Ties a button's label to the sound switch. ToggleSound only changes the setting; the text
 * follows through the change event, so a flip made elsewhere updates the label in the same way.
 */
#include "src/audio/sound_toggle_button.h"

#include "engine/core/object.h"
#include "src/audio/audio_settings.h"

namespace Audio {

ENGINE_DEFINE_COMPONENT(SoundToggleButton)
void SoundToggleButton::describe(engine::ClassBuilder<SoundToggleButton>& c) {
    c.field("txtStatus", &SoundToggleButton::txtStatus).isPrivate();
    c.operation("ToggleSound", &SoundToggleButton::ToggleSound);
}

void SoundToggleButton::OnAwake() {
    const engine::Object* label = object().child(0);
    txtStatus = label ? label->getComponent<engine::Text>() : nullptr;
    Settings::onSoundSettingChanged.Add(this, &SoundToggleButton::UpdateStatus);
    listening = true;
    // No event is raised for the state found at creation, so the label is filled in here.
    UpdateStatus();
}

void SoundToggleButton::onDestroy() {
    if (listening) Settings::onSoundSettingChanged.Remove(this, &SoundToggleButton::UpdateStatus);
    listening = false;
}

void SoundToggleButton::UpdateStatus() {
    // The text is read back from Settings rather than tracked here, and a button without a label
    // still toggles.
    if (txtStatus) txtStatus->text = Settings::IsSoundOn() ? "Sound ON" : "Sound OFF";
}

void SoundToggleButton::ToggleSound() {
    Settings::SetIsSoundOn(!Settings::IsSoundOn());
}

}  // namespace Audio
