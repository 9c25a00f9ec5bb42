/*
 * Forwards play, stop and query requests to the engine's AudioSystem, which keeps all playback
 * state; the source itself holds only settings. Play and PlayOneShot first pass through
 * playableSystem, which refuses when there is no system or the source is inactive, while stopping
 * and querying need only the system. Enabling may start the clip, and disabling silences whatever
 * still sounds.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/class_builder.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioSource)

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.builtIn();
    c.field("clip", &AudioSource::clip);
    c.field("loop", &AudioSource::loop);
    c.field("volume", &AudioSource::volume);
    c.field("playOnAwake", &AudioSource::playOnAwake);
    c.operation("Play", &AudioSource::Play);
    c.operation("Stop", &AudioSource::Stop);
}

// Callers rule out a null clip first, because `what` is needed for the label in either message;
// `call` is only the method name shown there.
AudioSystem* AudioSource::playableSystem(const AudioClip& what, const char* call) {
    Engine* e = engine();
    AudioSystem* system = e ? e->subsystem<AudioSystem>() : nullptr;
    if (!system) {
        log::error(std::string("AudioSource.") + call + "(): no AudioSystem in the engine; " +
                   AudioSystem::clipLabel(what) + " not played on " + object().name());
        return nullptr;
    }
    if (!isActiveAndEnabled()) {
        log::info(std::string("AudioSource.") + call + "(): " + object().name() +
                  " is inactive or disabled; " + AudioSystem::clipLabel(what) + " not played");
        return nullptr;
    }
    return system;
}

void AudioSource::Play() {
    if (!clip) return;
    if (AudioSystem* system = playableSystem(*clip, "Play")) system->play(*this, clip, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    if (AudioSystem* system = playableSystem(*oneShotClip, "PlayOneShot"))
        system->playOneShot(*this, oneShotClip, volumeScale);
}

// Does not go through playableSystem, so stopping an inactive source logs no refusal.
void AudioSource::Stop() {
    Engine* e = engine();
    if (AudioSystem* system = e ? e->subsystem<AudioSystem>() : nullptr) system->stop(*this);
}

bool AudioSource::isPlaying() const {
    Engine* e = engine();
    AudioSystem* system = e ? e->subsystem<AudioSystem>() : nullptr;
    return system && system->isPlaying(*this);
}

// With no clip set this does nothing, since Play() returns before it can log.
void AudioSource::onEnable() {
    if (playOnAwake) Play();
}

void AudioSource::onDisable() {
    Engine* e = engine();
    if (AudioSystem* system = e ? e->subsystem<AudioSystem>() : nullptr) system->silence(*this);
}

}  // namespace engine
