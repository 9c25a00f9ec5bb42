/*
 * Builds the complete WAV image in memory, header first and then the samples, and writes it to
 * disk in a single call.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace sounds {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the host.
void PutU16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Copies exactly four characters without the terminator, so `tag` must have at least four.
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    const std::uint16_t channels = 1;
    const std::uint16_t bits = 16;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> file;
    file.reserve(44 + dataBytes);
    PutTag(file, "RIFF");
    // The RIFF size leaves out the first eight bytes: 100 samples make 200 data bytes, a size of
    // 236 and a 244-byte file.
    PutU32(file, 36 + dataBytes);
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    PutU32(file, 16);
    PutU16(file, 1);  // PCM
    PutU16(file, channels);
    PutU32(file, static_cast<std::uint32_t>(sampleRate));
    PutU32(file, static_cast<std::uint32_t>(sampleRate) * channels * bits / 8);
    PutU16(file, channels * bits / 8);
    PutU16(file, bits);
    PutTag(file, "data");
    PutU32(file, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 keeps both extremes in range: 1.0 becomes 32767 and -1.0 becomes
        // -32767.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutU16(file, static_cast<std::uint16_t>(v));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // Closing before the check flushes the buffer, so a late write error is caught along with a
    // failed open.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write WAV '" + path + "'");
    }
}

}  // namespace sounds
