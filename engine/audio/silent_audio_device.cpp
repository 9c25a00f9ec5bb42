/*
 * Measures clips with readClipInfo and hands back empty sample objects, so callers get lengths and
 * errors but no sound.
 */
#include "engine/audio/silent_audio_device.h"

#include "engine/audio/clip_info.h"

namespace engine {

std::unique_ptr<AudioSamples> SilentAudioDevice::loadClip(std::span<const std::uint8_t> bytes,
                                                          double& lengthSeconds,
                                                          std::string& error) {
    ClipInfo info;
    if (!readClipInfo(bytes, info, error)) return nullptr;
    lengthSeconds = info.lengthSeconds();
    return std::make_unique<AudioSamples>();
}

std::unique_ptr<AudioSamples> SilentAudioDevice::openClip(std::unique_ptr<FileStream> file,
                                                          double& lengthSeconds,
                                                          std::string& error) {
    ClipInfo info;
    if (!readClipInfo(*file, info, error)) return nullptr;
    lengthSeconds = info.lengthSeconds();
    return std::make_unique<AudioSamples>();
}

// Each call takes the next serial, starting at 1, so the voices of two calls differ although
// nothing sounds and isPlaying answers false for both.
AudioVoice SilentAudioDevice::play(const AudioSamples&, float, bool) {
    return AudioVoice{0, nextSerial_++};
}

}  // namespace engine
