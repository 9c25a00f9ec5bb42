#pragma once
// BackgroundAudioDevice: an AudioDevice whose real device opens on a thread of its own, so
// that opening the sound card never delays the first frame (on a machine without one, SDL
// gives up only after its device watcher's 100 ms sleep).
//
//     auto device = std::make_unique<BackgroundAudioDevice>(
//         [](std::string& error, std::string& note) { return openRealDevice(error, note); },
//         [] { wakeTheLoop(); });  // from the opening thread, once it has ended
//
// Until the opening has ended:
//   - clips load without it: their length is read from the file (as the silent device
//     does) and the file is kept; a clip is decoded by the real device the first time it
//     plays;
//   - a sound asked for waits: it starts once the device is there, if it should still be
//     sounding by then (a loop, or a sound not yet as old as its length), else it is
//     dropped. Its voice answers isPlaying() as playing while it waits.
// poll() (once a frame, from AudioSystem) takes the device when the opening has ended and
// logs what the opening reported; if it failed, the game goes on silently.
//
// Everything but the opener runs on the engine's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class BackgroundAudioDevice : public AudioDevice {
public:
    // Opens the real device; nullptr with `error` set when there is none. `note` is logged
    // as information on success.
    using Opener = std::function<std::unique_ptr<AudioDevice>(std::string& error, std::string& note)>;

    // Starts the opening thread, or with `startLater` leaves that to start(). `settled` (may
    // be empty) runs on that thread once the opening has ended, to wake the engine's loop.
    BackgroundAudioDevice(Opener open, std::function<void()> settled = {}, bool startLater = false);
    // Starts the opening thread if it has not started (a window opens the sound card once its
    // first frame is shown, so that the opening takes nothing from that frame). Until then
    // the device is opening, as above.
    void start();
    // Waits for the opening to end.
    ~BackgroundAudioDevice() override;
    BackgroundAudioDevice(const BackgroundAudioDevice&) = delete;
    BackgroundAudioDevice& operator=(const BackgroundAudioDevice&) = delete;

    // Takes the device once the opening has ended and starts the sounds that waited.
    void poll() override;
    // True while the opening is under way.
    bool opening() const { return !adopted_; }

    // False until the opening has failed.
    bool isSilent() const override;
    std::unique_ptr<AudioSamples> loadClip(std::span<const std::uint8_t> bytes,
                                           double& lengthSeconds, std::string& error) override;
    std::unique_ptr<AudioSamples> openClip(std::unique_ptr<FileStream> file, double& lengthSeconds,
                                           std::string& error) override;
    AudioVoice play(const AudioSamples& samples, float volume, bool loop) override;
    void stop(AudioVoice voice) override;
    void setVolume(AudioVoice voice, float volume) override;
    bool isPlaying(AudioVoice voice) const override;

    class Deferred;  // a clip loaded before the device was there

private:
    // The channel a waiting voice carries: no device's channel has it.
    static constexpr int kWaitingChannel = (1 << 30) + 1;
    struct Waiting {
        std::uint64_t serial;
        const AudioSamples* samples;  // kept alive by the audio system while it waits
        float volume;
        bool loop;
        double askedAt;  // steady clock seconds
        double length;   // 0 when unknown
        AudioVoice started;  // once the device is there
    };

    // The samples the real device plays for `samples` (decoding a deferred clip the first
    // time); nullptr when it cannot.
    const AudioSamples* realSamples(const AudioSamples& samples);
    Waiting* waiting(AudioVoice voice);
    const Waiting* waiting(AudioVoice voice) const;
    void startWaiting();

    Opener open_;                    // until the opening thread starts
    std::function<void()> settled_;   // until the opening thread starts
    std::thread thread_;
    std::atomic<bool> done_{false};
    // Written by the opening thread before done_, read after it.
    std::unique_ptr<AudioDevice> opened_;
    std::string error_, note_;

    bool adopted_ = false;
    std::unique_ptr<AudioDevice> device_;  // the real device, or a silent one after a failure
    std::vector<Waiting> waiting_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
