/*
 * Finds the model's Animation when a clip is first requested and forwards the clip name to it.
 */
#include "src/effects/control_animation_in_attached_model.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

ENGINE_DEFINE_COMPONENT(ControlAnimationInAttachedModel)
void ControlAnimationInAttachedModel::describe(
    engine::ClassBuilder<ControlAnimationInAttachedModel>& c) {
    // Not configured where the scene is authored: the search on first use fills it.
    c.field("modelAnimation", &ControlAnimationInAttachedModel::modelAnimation).isProtected();
}

void ControlAnimationInAttachedModel::LinkAnimationIfNeeded() {
    if (modelAnimation != nullptr) return;
    modelAnimation = object().getComponentInChildren<engine::Animation>();
    // A failed search leaves the reference null, so the next request searches again and logs
    // again.
    if (modelAnimation == nullptr)
        engine::log::error("Couldn't find animation component on any of the children!");
}

void ControlAnimationInAttachedModel::SwitchToAnimation(std::string_view animationName) {
    // Linking at request time means a model attached after this component woke up can still be
    // found.
    LinkAnimationIfNeeded();
    if (modelAnimation == nullptr) return;
    if (!modelAnimation->isPlaying(animationName)) modelAnimation->play(animationName);
}
