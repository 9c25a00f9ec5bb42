#pragma once
// AudioDevice: what the audio system asks of the sound backend. engine/sdl implements it on
// SDL_mixer; SilentAudioDevice stands in when there is no sound card (headless runs, a
// mixer that would not open). Nothing here decides how long a sound plays: the audio system
// keeps its own play heads in real time, so the game behaves the same with or without
// sound.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/file_reader.h"

namespace engine {

// Decoded sample data of one clip, made and understood by the device that loaded it.
class AudioSamples {
public:
    virtual ~AudioSamples() = default;
};

// One sound started on the device. A voice stays valid as a name after its sound has
// ended: stopping or querying an ended voice is harmless and never touches a sound that
// later reused the same channel.
struct AudioVoice {
    int channel = -1;
    std::uint64_t serial = 0;
    bool valid() const { return channel >= 0; }
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // True for a device that produces no sound.
    virtual bool isSilent() const = 0;

    // Decodes a WAV or Ogg file. Sets `lengthSeconds` to the clip's length. Returns nullptr,
    // with `error` saying why, for anything it cannot read.
    virtual std::unique_ptr<AudioSamples> loadClip(std::span<const std::uint8_t> bytes,
                                                   double& lengthSeconds, std::string& error) = 0;
    // The same from an open file. A device that streams long clips keeps the file of one
    // and reads it only as the clip plays, so loading it reads little more than its header;
    // short clips are read whole. This default reads every file whole.
    virtual std::unique_ptr<AudioSamples> openClip(std::unique_ptr<FileStream> file,
                                                   double& lengthSeconds, std::string& error) {
        std::vector<std::uint8_t> bytes;
        if (!readWhole(*file, bytes, error)) return nullptr;
        return loadClip(bytes, lengthSeconds, error);
    }
    // Reads the whole stream into `bytes`; false with `error` set when it cannot.
    static bool readWhole(FileStream& file, std::vector<std::uint8_t>& bytes, std::string& error) {
        bytes.resize(static_cast<size_t>(file.size()));
        for (size_t got = 0; got < bytes.size();) {
            std::string why;
            const size_t n = file.readAt(got, std::span(bytes).subspan(got), why);
            if (n == 0) {
                error = "cannot read the file: " + (why.empty() ? std::string("cut off") : why);
                return false;
            }
            got += n;
        }
        return true;
    }

    // Starts the samples on a free channel at `volume` (0..1), looping until stopped when
    // `loop` is set. An invalid voice when it cannot (samples of another device). A device
    // may stream long clips (music) instead of decoding them whole; it then plays one
    // streamed clip at a time, and starting another ends the first (its voice stops).
    virtual AudioVoice play(const AudioSamples& samples, float volume, bool loop) = 0;
    virtual void stop(AudioVoice voice) = 0;
    virtual void setVolume(AudioVoice voice, float volume) = 0;
    // False once the voice's sound has finished or was stopped.
    virtual bool isPlaying(AudioVoice voice) const = 0;
    // Once a frame, on the engine's thread: a device that opens in the background takes
    // over here (BackgroundAudioDevice).
    virtual void poll() {}
};

}  // namespace engine
