#pragma once
// Builds WAV files in memory for the audio tests: a RIFF header, a format chunk and a data
// chunk holding a sine tone (or silence for formats the tests only measure).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

struct WavFormat {
    std::uint16_t format = 1;  // 1 PCM, 3 float, 2 MS ADPCM, 0xFFFE extensible, ...
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint32_t frames = 0;
    std::uint16_t subFormat = 1;  // for the extensible format
};

inline void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Byte by byte: g++ 12 at -O2 warns falsely about a range insert into an empty vector.
inline void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline std::vector<std::uint8_t> chunk(const char* tag, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> b;
    putTag(b, tag);
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

inline std::vector<std::uint8_t> riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> body;
    putTag(body, "WAVE");
    for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline std::vector<std::uint8_t> fmtBody(const WavFormat& s) {
    std::vector<std::uint8_t> f;
    const unsigned blockAlign = s.channels * s.bits / 8;
    put16(f, s.format);
    put16(f, s.channels);
    put32(f, s.rate);
    put32(f, s.rate * blockAlign);
    put16(f, blockAlign);
    put16(f, s.bits);
    if (s.format == 0xFFFE) {
        put16(f, 22);  // extension size
        put16(f, s.bits);
        put32(f, 0);  // channel mask
        put16(f, s.subFormat);
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.insert(f.end(), guidTail, guidTail + 14);
    }
    return f;
}

// A 440 Hz tone of `frames` frames in 16-bit PCM (or zeros of the format's block size).
inline std::vector<std::uint8_t> wav(const WavFormat& s) {
    std::vector<std::uint8_t> data;
    const unsigned blockAlign = s.channels * s.bits / 8;
    for (std::uint32_t i = 0; i < s.frames; ++i)
        for (unsigned c = 0; c < s.channels; ++c) {
            if (s.format == 1 && s.bits == 16) {
                const double v = std::sin(2 * 3.14159265358979 * 440 * i / s.rate) * 8000;
                put16(data, std::uint16_t(std::int16_t(v)));
            } else {
                for (unsigned k = 0; k < blockAlign / s.channels; ++k) data.push_back(0);
            }
        }
    return riff({chunk("fmt ", fmtBody(s)), chunk("data", data)});
}

// A mono 16-bit tone lasting `seconds` at `rate`.
inline std::vector<std::uint8_t> toneWav(double seconds, std::uint32_t rate = 22050) {
    WavFormat s;
    s.rate = rate;
    s.frames = std::uint32_t(std::lround(seconds * rate));
    return wav(s);
}

}  // namespace audio_test
