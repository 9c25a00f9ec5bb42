#pragma once
// AudioSystem: owns the audio device and the play heads of every sound that audio sources
// have started.
//
// A play head is the real time (the engine's realtimeSinceStartup) at which a sound
// started; a sound plays for its clip's length, or until stopped when it loops. This alone
// answers AudioSource::isPlaying(), so the game runs the same whether the device is a sound
// card or SilentAudioDevice. Once a frame (endFrame) the system applies volume changes of
// sources to their sounds, forgets sounds that have ended, and stops those whose source has
// gone.
//
// Every start and stop is traced at information level:
//   "audio: <one-shot|play|loop|stop> <clip path> on <object name>"
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioSource;

class AudioSystem : public Subsystem {
public:
    // Takes the device; nullptr (headless, no sound card) runs on a SilentAudioDevice.
    // A silent system says so once, in the log.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& device() { return *device_; }
    bool isSilent() const { return device_->isSilent(); }

    // --- used by AudioSource (a source that is active and enabled in a live scene) ---
    // Starts the source's own sound, replacing the one it had.
    void play(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop);
    // A sound on top of the source's others; volume is the source's times `volumeScale`.
    void playOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                     float volumeScale);
    // Stop(): ends every sound of the source; traced when its own sound was playing.
    void stop(AudioSource& source);
    // Ends every sound of the source without a trace (the source was disabled or destroyed).
    void silence(const AudioSource& source);
    bool isPlaying(const AudioSource& source) const;

    // Sounds under way, own and one-shot, of every source.
    size_t soundCount() const { return voices_.size(); }

    void endFrame(Engine& engine) override;

    // A clip's name in traces: its resource path, else its name, else "(unnamed clip)".
    static const std::string& clipLabel(const AudioClip& clip);

private:
    // Writes "audio: <what> <clip> on <object>" through one reused buffer, so a steady
    // stream of sounds allocates nothing once the buffer has grown.
    void trace(const char* what, const AudioClip& clip, const AudioSource& source);
    std::string trace_;

    struct Voice {
        Ref<AudioSource> source;  // null once the source is gone: it then matches no source
        std::shared_ptr<AudioClip> clip;
        double start = 0;       // realtimeSinceStartup when it began
        float volumeScale = 1;  // one-shot scale; 1 for the source's own sound
        float applied = 0;      // volume last given to the device
        bool loop = false;
        bool oneShot = false;
        AudioVoice handle;
    };

    void start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop, bool oneShot,
               float volumeScale);
    bool sounding(const Voice& v, double now) const;

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
};

}  // namespace engine
