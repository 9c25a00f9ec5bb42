#pragma once
// Audio::MusicToggleButton: sits on a UI button. Its label (the Text on the button's first
// child) reads "Music ON" or "Music OFF" and follows the music switch of Audio::Settings,
// whoever changes it; ToggleMusic, bound to the button's click where the scene is authored,
// flips the switch.
#include "engine/ui/text.h"
#include "src/framework/checked_component.h"

namespace Audio {

class MusicToggleButton : public CheckedComponent {
    ENGINE_COMPONENT(MusicToggleButton, CheckedComponent)
public:
    void ToggleMusic();

protected:
    void OnAwake() override;
    void onDestroy() override;

private:
    void UpdateStatus();

    engine::Ref<engine::Text> txtStatus;
    bool listening = false;
};

}  // namespace Audio
