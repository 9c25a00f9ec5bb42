#pragma once
// AudioClip: a sound loaded from a WAV or Ogg file (or made in code), with its length in
// seconds. The sample data belongs to the device that decoded it; a clip without samples
// (made in code, or loaded by the silent device) plays in silence for its length.
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    explicit AudioClip(double lengthSeconds, std::unique_ptr<AudioSamples> samples = nullptr)
        : length_(lengthSeconds > 0 ? lengthSeconds : 0), samples_(std::move(samples)) {}

    // Seconds of real time the clip lasts when played once.
    double length() const { return length_; }
    // The device's data; nullptr for a clip that has none.
    const AudioSamples* samples() const { return samples_.get(); }

private:
    double length_;
    std::unique_ptr<AudioSamples> samples_;
};

}  // namespace engine
