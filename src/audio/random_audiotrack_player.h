#pragma once
// Audio::RandomAudiotrackPlayer: background music. Plays one random track after another,
// back to back in real time (the music goes on while the game is slowed or paused), as long
// as the music switch of Audio::Settings is on: switching music off stops it at once,
// switching it on starts a fresh random track from its beginning.
//
// One player lives for the whole run: the first one created keeps its object across scene
// loads; a player that a later scene brings destroys its own object at creation and never
// plays or listens. Put the player on a root object of its own, with its audio source.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "src/framework/checked_component.h"

namespace Audio {

class RandomAudiotrackPlayer : public CheckedComponent {
    ENGINE_COMPONENT(RandomAudiotrackPlayer, CheckedComponent)
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    const Clips& GetTracks() const { return tracks; }
    // Stops the music, then replaces the tracks; nothing starts until the next Play().
    void SetTracks(Clips value);

    // Starts a random track (the same one may follow itself) and schedules the next one for
    // when it ends. Does nothing without tracks.
    void Play();

    // The player that lives for the run, or nullptr.
    static RandomAudiotrackPlayer* Instance() { return instance.get(); }

protected:
    void OnAwake() override;
    void onDestroy() override;

private:
    engine::Routine SwitchToAnotherRandomTrackAfter();
    void OnMusicSettingsChanged();
    void Stop();

    Clips tracks;
    engine::Ref<engine::AudioSource> audioSource;
    bool playOnAwake = true;
    bool listening = false;               // added to Settings.onMusicSettingChanged
    engine::RoutineHandle pendingChange;  // the track change waiting for the current track

    static engine::Ref<RandomAudiotrackPlayer> instance;
};

}  // namespace Audio
