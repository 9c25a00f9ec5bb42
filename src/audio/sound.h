#pragma once
// Audio::Sound: sound effects played through an audio source of the caller's scene, gated
// by the sound switch of Audio::Settings. While sound is off, Play, PlayRandom and
// StartLooping do nothing; StopLooping always stops. Switching sound off does not stop what
// already plays.
//
// A null source or clip (a field left unset where the scene was authored) plays nothing.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {
class AudioSource;
}

namespace Audio {

class Sound {
public:
    // Once, as a one-shot at volumeScale times the source's own volume, on top of whatever
    // the source plays; the source's own clip is left alone.
    static void Play(engine::AudioSource* audioSource,
                     const std::shared_ptr<engine::AudioClip>& audioClip, float volumeScale = 1);
    // One of the clips, drawn uniformly with the shared random generator, played as Play
    // does. An empty list plays nothing.
    static void PlayRandom(engine::AudioSource* audioSource,
                           const std::vector<std::shared_ptr<engine::AudioClip>>& audioClips,
                           float volumeScale = 1);
    // Makes the clip the source's own, looping, and starts it from the beginning (replacing
    // what the source played).
    static void StartLooping(engine::AudioSource* audioSource,
                             const std::shared_ptr<engine::AudioClip>& audioClip);
    // Turns the source's looping off and stops it, whatever the sound switch says.
    static void StopLooping(engine::AudioSource* audioSource);
};

}  // namespace Audio
