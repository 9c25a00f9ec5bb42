#pragma once
// Reads what a WAV or Ogg (Vorbis or Opus) file says about itself: channels, sample rate
// and length, without decoding the sound. The silent device takes a clip's length from
// here, so a game without a sound card waits for its sounds exactly as one with it does;
// both devices refuse what this does not recognise, so they accept the same files.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/file_reader.h"

namespace engine {

enum class ClipFormat { Wav, OggVorbis, OggOpus };

struct ClipInfo {
    ClipFormat format = ClipFormat::Wav;
    int channels = 0;
    int sampleRate = 0;        // frames per second of the decoded sound
    std::uint64_t frames = 0;  // sample frames (one sample of every channel)
    double lengthSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0; }
};

// False, with `error` saying what is wrong, for anything that is not a readable WAV or Ogg
// Vorbis/Opus file.
bool readClipInfo(std::span<const std::uint8_t> bytes, ClipInfo& out, std::string& error);
// The same from an open file, reading only what it needs: a WAV file's chunk headers and
// format (a few small reads whatever its length), an Ogg file whole.
bool readClipInfo(FileStream& file, ClipInfo& out, std::string& error);

}  // namespace engine
