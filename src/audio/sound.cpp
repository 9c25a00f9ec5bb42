/*
 * Starts and stops effects on the caller's audio source, keeping no state of its own and asking
 * Settings for the sound switch at each start. PlayRandom only picks a clip; Play then does the
 * null checks.
 */
#include "src/audio/sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "src/audio/audio_settings.h"

namespace Audio {

void Sound::Play(engine::AudioSource* audioSource,
                 const std::shared_ptr<engine::AudioClip>& audioClip, float volumeScale) {
    if (!Settings::IsSoundOn() || !audioSource || !audioClip) return;
    audioSource->PlayOneShot(audioClip, volumeScale);
}

void Sound::PlayRandom(engine::AudioSource* audioSource,
                       const std::vector<std::shared_ptr<engine::AudioClip>>& audioClips,
                       float volumeScale) {
    // Returning before the draw leaves the shared random generator where it was.
    if (!Settings::IsSoundOn() || audioClips.empty()) return;
    const int index = engine::random::rangeInt(0, static_cast<int>(audioClips.size()));
    Play(audioSource, audioClips[static_cast<size_t>(index)], volumeScale);
}

void Sound::StartLooping(engine::AudioSource* audioSource,
                         const std::shared_ptr<engine::AudioClip>& audioClip) {
    if (!Settings::IsSoundOn() || !audioSource) return;
    audioSource->loop = true;
    audioSource->clip = audioClip;
    audioSource->Play();
}

void Sound::StopLooping(engine::AudioSource* audioSource) {
    // The switch is not consulted, so a loop started before sound was turned off can still be
    // stopped.
    if (!audioSource) return;
    audioSource->loop = false;
    audioSource->Stop();
}

}  // namespace Audio
