#pragma once
// ControlAnimationInAttachedModel: a base for components that play named clips on an
// Animation found on their object or below it (the first one, looked up on first use and
// kept; a derived class may set it first to skip the search). SwitchToAnimation never
// restarts the clip that is already playing.
#include <string_view>

#include "engine/render/animation.h"
#include "src/framework/checked_component.h"

class ControlAnimationInAttachedModel : public CheckedComponent {
    ENGINE_COMPONENT(ControlAnimationInAttachedModel, CheckedComponent)
protected:
    ControlAnimationInAttachedModel() = default;  // abstract: derive to use it

    // Plays the clip unless it is playing already. Without an Animation (reported by
    // LinkAnimationIfNeeded) nothing is played.
    void SwitchToAnimation(std::string_view animationName);

    engine::Ref<engine::Animation> modelAnimation;  // found on first use unless set before

private:
    void LinkAnimationIfNeeded();
};
