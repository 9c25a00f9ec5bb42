#pragma once
// AnimationSwitcher: steps through a list of clip names on the model's Animation, one clip
// per SwitchToNextAnimation (meant for a button or a ClickListener).
//
// Scene files: { "type": "AnimationSwitcher", "animationNames": ["Bounce", "Wobble"] }
#include <string>
#include <vector>

#include "src/effects/control_animation_in_attached_model.h"

class AnimationSwitcher : public ControlAnimationInAttachedModel {
    ENGINE_COMPONENT(AnimationSwitcher, ControlAnimationInAttachedModel)
public:
    std::vector<std::string> animationNames;

    // The next name of the list (the first at the first call), played unless it plays.
    void SwitchToNextAnimation();

    // The index of the name last asked for; -1 before the first call.
    int CurrentIndex() const { return currentIndex; }

private:
    int currentIndex = -1;
};
