// Writes mono 16-bit PCM WAV files.
#pragma once

#include <string>
#include <vector>

namespace sounds {

// Samples in [-1, 1] (clipped outside) at `sampleRate` Hz. Throws
// std::runtime_error naming the path when the file cannot be written.
void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace sounds
