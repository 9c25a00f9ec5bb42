#pragma once
// AudioSource: plays clips from a scene object through the engine's AudioSystem.
//
//   - Play() starts `clip` from its beginning (replacing what Play() started before), once
//     or, with `loop` on, until Stop(). isPlaying() tells whether that sound still plays.
//   - PlayOneShot(clip, scale) plays a clip once at `volume` × scale on top of whatever the
//     source plays; it neither changes `clip` nor counts for isPlaying().
//   - Stop() ends everything the source plays, one-shots included; disabling the source
//     or its object, and destroying it, do the same.
//
// Play heads run in real time (the engine's realtimeSinceStartup), so isPlaying() is the
// same with or without a sound card, and a paused game (time scale 0) does not pause sound.
// A source that is inactive or disabled, or that has no clip, plays nothing.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)
public:
    std::shared_ptr<AudioClip> clip;  // what Play() plays
    bool loop = false;                // Play() repeats the clip until Stop()
    float volume = 1;                 // 0..1; changes apply to sounds already playing
    bool playOnAwake = false;         // Play() whenever the source becomes active and enabled

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // The engine's audio system when this source may play now; logs why not otherwise.
    AudioSystem* playableSystem(const AudioClip& what, const char* call);
};

}  // namespace engine
