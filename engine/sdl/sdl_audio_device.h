#pragma once
// SdlAudioDevice: the AudioDevice on SDL_mixer. Clips are decoded whole into mixer chunks
// (WAV and Ogg, from memory); each sound plays on a mixer channel of its own, and more
// channels are allocated when all are busy.
//
//     auto device = SdlAudioDevice::open();          // nullptr (logged) without sound
//     engine.addSubsystem(std::make_unique<AudioSystem>(std::move(device)));
//
// The mixer stays open until the device and every chunk it made are gone, so clips may
// outlive the device safely.
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens SDL's audio and the mixer. On failure logs one error line saying why and
    // returns nullptr; the caller then runs silently.
    static std::unique_ptr<SdlAudioDevice> open();
    ~SdlAudioDevice() override;

    bool isSilent() const override { return false; }
    std::unique_ptr<AudioSamples> loadClip(std::span<const std::uint8_t> bytes,
                                           double& lengthSeconds, std::string& error) override;
    AudioVoice play(const AudioSamples& samples, float volume, bool loop) override;
    void stop(AudioVoice voice) override;
    void setVolume(AudioVoice voice, float volume) override;
    bool isPlaying(AudioVoice voice) const override;

    // Mixer channels allocated so far.
    int channelCount() const { return static_cast<int>(channelSerial_.size()); }
    // Output format the mixer runs at.
    int frequency() const { return frequency_; }

    struct Session;  // the open mixer, shared with the chunks

private:
    explicit SdlAudioDevice(std::shared_ptr<Session> session);
    bool owns(AudioVoice voice) const;
    int freeChannel();

    std::shared_ptr<Session> session_;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;  // bytes per sample × channels of the mixer's format
    // The serial of the voice last started on each channel.
    std::vector<std::uint64_t> channelSerial_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
