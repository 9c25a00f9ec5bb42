#pragma once
// SilentAudioDevice: the device of a game without sound (headless runs, no sound card, a
// mixer that would not open). It reads clips far enough to know their length and refuses
// what is not a WAV or Ogg file, like the real device, and plays nothing.
#include "engine/audio/audio_device.h"

namespace engine {

class SilentAudioDevice : public AudioDevice {
public:
    bool isSilent() const override { return true; }
    std::unique_ptr<AudioSamples> loadClip(std::span<const std::uint8_t> bytes,
                                           double& lengthSeconds, std::string& error) override;
    // Reads only what the clip's length needs (a WAV file's header).
    std::unique_ptr<AudioSamples> openClip(std::unique_ptr<FileStream> file, double& lengthSeconds,
                                           std::string& error) override;
    AudioVoice play(const AudioSamples& samples, float volume, bool loop) override;
    void stop(AudioVoice) override {}
    void setVolume(AudioVoice, float) override {}
    bool isPlaying(AudioVoice) const override { return false; }

private:
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
