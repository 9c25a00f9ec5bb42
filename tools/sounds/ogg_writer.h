// Writes mono Ogg Vorbis files (the music: a tenth of the size of the same PCM WAV).
#pragma once

#include <string>
#include <vector>

namespace sounds {

// Samples in [-1, 1] (clipped outside) at `sampleRate` Hz, encoded at Vorbis VBR quality
// `quality` (-0.1 to 1; 0.3 is about 45 kbit/s for mono at 22.05 kHz). The same samples
// always give the same file (a fixed stream serial number). Throws std::runtime_error
// naming the path when the file cannot be written.
void WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    float quality);

}  // namespace sounds
