/*
 * Chains random tracks by means of a routine: Play() starts a clip and a wait as long as that
 * clip, and the end of the wait calls Play() again. The music switch's event starts or stops the
 * chain, and pendingChange holds the wait so that a restart can cancel it.
 */
#include "src/audio/random_audiotrack_player.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "src/audio/audio_settings.h"
#include "src/framework/run_instance.h"

namespace Audio {

engine::Ref<RandomAudiotrackPlayer> RandomAudiotrackPlayer::instance;

ENGINE_DEFINE_COMPONENT(RandomAudiotrackPlayer)
void RandomAudiotrackPlayer::describe(engine::ClassBuilder<RandomAudiotrackPlayer>& c) {
    c.requireComponents<engine::AudioSource>();
    c.field("tracks", &RandomAudiotrackPlayer::tracks)
        .isPrivate()
        .storedNonPublic()
        .attr(markers<CanBeEmpty>());
    c.field("audioSource", &RandomAudiotrackPlayer::audioSource)
        .isPrivate()
        .attr(markers<AutoLink>());
    c.field("playOnAwake", &RandomAudiotrackPlayer::playOnAwake).isPrivate().storedNonPublic();
    c.operation("Play", &RandomAudiotrackPlayer::Play);
}

void RandomAudiotrackPlayer::OnAwake() {
    // A later player leaves here before it subscribes, so listening stays false and its onDestroy
    // removes nothing.
    if (!KeepFirstInstanceForRun(instance, *this)) return;
    if (playOnAwake && Settings::IsMusicOn()) Play();
    Settings::onMusicSettingChanged.Add(this, &RandomAudiotrackPlayer::OnMusicSettingsChanged);
    listening = true;
}

void RandomAudiotrackPlayer::onDestroy() {
    if (listening)
        Settings::onMusicSettingChanged.Remove(this,
                                               &RandomAudiotrackPlayer::OnMusicSettingsChanged);
    listening = false;
    stopAllRoutines();
}

void RandomAudiotrackPlayer::SetTracks(Clips value) {
    Stop();
    tracks = std::move(value);
}

void RandomAudiotrackPlayer::Play() {
    if (tracks.empty() || !audioSource) return;
    // One track change pending at a time: a new track replaces the old one's change.
    if (pendingChange) stopRoutine(pendingChange);
    // The upper bound is exclusive: three tracks give index 0, 1 or 2.
    const int index = engine::random::rangeInt(0, static_cast<int>(tracks.size()));
    audioSource->clip = tracks[static_cast<size_t>(index)];
    audioSource->Play();
    pendingChange = startRoutine(SwitchToAnotherRandomTrackAfter());
}

engine::Routine RandomAudiotrackPlayer::SwitchToAnotherRandomTrackAfter() {
    // The length of the track Play() has just chosen.
    float seconds = 0;
    if (audioSource && audioSource->clip) seconds = static_cast<float>(audioSource->clip->length());
    co_await engine::WaitRealSeconds{seconds};
    // Cleared first because Play() stops whatever pendingChange holds, which would be the routine
    // making the call.
    pendingChange = {};  // this routine ends after the Play() below
    // Play() does not look at the music switch itself, so it is checked here before the chain goes
    // on.
    if (Settings::IsMusicOn()) Play();
}

void RandomAudiotrackPlayer::OnMusicSettingsChanged() {
    if (Settings::IsMusicOn())
        Play();
    else
        Stop();
}

void RandomAudiotrackPlayer::Stop() {
    if (audioSource) audioSource->Stop();
    // Stopping the source alone is not enough: a wait left running would start a track by itself
    // after SetTracks() while music is on.
    stopAllRoutines();
    pendingChange = {};
}

}  // namespace Audio
