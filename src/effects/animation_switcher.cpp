/*
 * Steps cyclically through the clip names and hands each pick to the base class to play.
 */
#include "src/effects/animation_switcher.h"

ENGINE_DEFINE_COMPONENT(AnimationSwitcher)
void AnimationSwitcher::describe(engine::ClassBuilder<AnimationSwitcher>& c) {
    c.field("animationNames", &AnimationSwitcher::animationNames);
    c.field("currentIndex", &AnimationSwitcher::currentIndex).isPrivate();
    c.operation("SwitchToNextAnimation", &AnimationSwitcher::SwitchToNextAnimation);
}

void AnimationSwitcher::SwitchToNextAnimation() {
    if (animationNames.empty()) return;
    const int count = static_cast<int>(animationNames.size());
    // With three names the index runs -1, 0, 1, 2, 0; one left too large by a shortened list also
    // restarts at 0.
    currentIndex = currentIndex >= 0 && currentIndex < count - 1 ? currentIndex + 1 : 0;
    SwitchToAnimation(animationNames[static_cast<size_t>(currentIndex)]);
}
