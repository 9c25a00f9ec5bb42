#pragma once
// Audio::SoundToggleButton: sits on a UI button. Its label (the Text on the button's first
// child) reads "Sound ON" or "Sound OFF" and follows the sound switch of Audio::Settings,
// whoever changes it; ToggleSound, bound to the button's click where the scene is authored,
// flips the switch. The music is never touched.
#include "engine/ui/text.h"
#include "src/framework/checked_component.h"

namespace Audio {

class SoundToggleButton : public CheckedComponent {
    ENGINE_COMPONENT(SoundToggleButton, CheckedComponent)
public:
    void ToggleSound();

protected:
    void OnAwake() override;
    void onDestroy() override;

private:
    void UpdateStatus();

    engine::Ref<engine::Text> txtStatus;
    bool listening = false;
};

}  // namespace Audio
