#pragma once
// SdlAudioDevice: the AudioDevice on SDL_mixer. Short clips are decoded whole into mixer
// chunks (WAV and Ogg, from memory); each such sound plays on a mixer channel of its own, and
// more channels are allocated when all are busy. Clips longer than the streaming threshold
// (background music) keep only their file and are decoded as they play, through the
// mixer's single music stream: a decoded two-minute track at the mixer's 44.1 kHz stereo
// would take over 20 MB, its file a quarter of that. Loaded with openClip, such a clip keeps
// the file open and reads it as it plays (loading reads its header only); from bytes it keeps
// a copy of them. Only one streamed clip sounds at a time; starting another ends the first.
//
//     auto device = SdlAudioDevice::open();          // nullptr (logged) without sound
//     engine.addSubsystem(std::make_unique<AudioSystem>(std::move(device)));
//
// The mixer stays open until the device and every chunk it made are gone, so clips may
// outlive the device safely.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

struct ClipInfo;

class SdlAudioDevice : public AudioDevice {
public:
    // Clips longer than this many seconds are streamed.
    static constexpr double kStreamAfterSeconds = 20;

    // Opens SDL's audio and the mixer. On failure logs one error line saying why and
    // returns nullptr; the caller then runs silently.
    static std::unique_ptr<SdlAudioDevice> open(double streamAfterSeconds = kStreamAfterSeconds);
    // The same without logging, for a thread other than the engine's: on failure `error`
    // says why; on success `note` names the driver and the rate.
    static std::unique_ptr<SdlAudioDevice> open(double streamAfterSeconds, std::string& error,
                                                std::string& note);
    ~SdlAudioDevice() override;

    bool isSilent() const override { return false; }
    std::unique_ptr<AudioSamples> loadClip(std::span<const std::uint8_t> bytes,
                                           double& lengthSeconds, std::string& error) override;
    // A streamed clip keeps its file open and reads it as it plays: loading reads only its
    // header. Short clips are read whole and decoded.
    std::unique_ptr<AudioSamples> openClip(std::unique_ptr<FileStream> file, double& lengthSeconds,
                                           std::string& error) override;
    AudioVoice play(const AudioSamples& samples, float volume, bool loop) override;
    void stop(AudioVoice voice) override;
    void setVolume(AudioVoice voice, float volume) override;
    bool isPlaying(AudioVoice voice) const override;

    // Mixer channels allocated so far.
    int channelCount() const { return static_cast<int>(channelSerial_.size()); }
    // True for a voice of a streamed clip (one that plays on the music stream).
    static bool isStreamed(AudioVoice voice) { return voice.channel == kStreamChannel; }
    // Output format the mixer runs at.
    int frequency() const { return frequency_; }

    struct Session;  // the open mixer, shared with the chunks

private:
    // The channel number a streamed voice carries: no mixer channel has it.
    static constexpr int kStreamChannel = 1 << 30;

    SdlAudioDevice(std::shared_ptr<Session> session, double streamAfterSeconds);
    std::unique_ptr<AudioSamples> loadStream(std::unique_ptr<FileStream> file, std::string& error);
    std::unique_ptr<AudioSamples> loadChunk(std::span<const std::uint8_t> bytes,
                                            const ClipInfo& info, double& lengthSeconds,
                                            std::string& error);
    bool owns(AudioVoice voice) const;
    int freeChannel();

    std::shared_ptr<Session> session_;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;  // bytes per sample × channels of the mixer's format
    // The serial of the voice last started on each channel.
    std::vector<std::uint64_t> channelSerial_;
    std::uint64_t nextSerial_ = 1;
    double streamAfterSeconds_;
    // The serial of the voice last started on the music stream.
    std::uint64_t streamSerial_ = 0;
};

}  // namespace engine
