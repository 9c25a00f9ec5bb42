#include "engine/audio/clip_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint16_t le16(Bytes b, size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t le32(Bytes b, size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) |
           (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint64_t le64(Bytes b, size_t at) {
    return std::uint64_t(le32(b, at)) | (std::uint64_t(le32(b, at + 4)) << 32);
}
bool tagAt(Bytes b, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

std::string hex16(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v & 0xFFFFu);
    return buf;
}

// ------------------------------------------------------------------------------- WAV

constexpr unsigned kPcm = 0x0001, kMsAdpcm = 0x0002, kFloat = 0x0003, kALaw = 0x0006,
                   kMuLaw = 0x0007, kImaAdpcm = 0x0011, kExtensible = 0xFFFE;

bool readWav(Bytes b, ClipInfo& out, std::string& error) {
    std::optional<size_t> fmtAt, dataAt;
    size_t fmtSize = 0, dataSize = 0;
    std::optional<std::uint32_t> factFrames;
    // Chunks follow the 12-byte RIFF header, each padded to an even size.
    for (size_t at = 12; at + 8 <= b.size();) {
        const size_t size = le32(b, at + 4);
        const size_t body = at + 8;
        const size_t avail = std::min(size, b.size() - body);
        if (tagAt(b, at, "fmt ") && !fmtAt) {
            fmtAt = body;
            fmtSize = avail;
        } else if (tagAt(b, at, "fact") && avail >= 4) {
            factFrames = le32(b, body);
        } else if (tagAt(b, at, "data") && !dataAt) {
            dataAt = body;
            dataSize = avail;  // a cut-off file plays what it holds
        }
        if (size > b.size() - body) break;
        at = body + size + (size & 1);
    }
    if (!fmtAt || fmtSize < 16) {
        error = "WAV file without a format chunk";
        return false;
    }
    if (!dataAt) {
        error = "WAV file without a data chunk";
        return false;
    }
    const size_t f = *fmtAt;
    unsigned tag = le16(b, f);
    const unsigned channels = le16(b, f + 2);
    const std::uint32_t rate = le32(b, f + 4);
    const unsigned blockAlign = le16(b, f + 12);
    if (tag == kExtensible) {
        if (fmtSize < 40) {
            error = "WAV extensible format chunk too short";
            return false;
        }
        tag = le16(b, f + 24);  // first two bytes of the sub-format GUID
    }
    if (channels == 0 || rate == 0 || blockAlign == 0) {
        error = "WAV format chunk with no channels, sample rate or block size";
        return false;
    }
    std::uint64_t frames = 0;
    switch (tag) {
        case kPcm:
        case kFloat:
        case kALaw:
        case kMuLaw:
            frames = dataSize / blockAlign;
            break;
        case kMsAdpcm:
        case kImaAdpcm: {
            const unsigned perBlock = fmtSize >= 20 ? le16(b, f + 18) : 0;
            if (factFrames)
                frames = *factFrames;
            else if (perBlock > 0)
                frames = std::uint64_t(dataSize / blockAlign) * perBlock;
            else {
                error = "ADPCM WAV file without a sample count";
                return false;
            }
            break;
        }
        default:
            error = "unsupported WAV sample format " + hex16(tag);
            return false;
    }
    out.format = ClipFormat::Wav;
    out.channels = int(channels);
    out.sampleRate = int(rate);
    out.frames = frames;
    return true;
}

// ------------------------------------------------------------------------------- Ogg

constexpr std::uint64_t kNoGranule = ~std::uint64_t(0);

struct OggPage {
    std::uint64_t granule;
    std::uint32_t serial;
    size_t bodyAt, bodySize, end;
};

// The complete page at `at`, or nothing when there is none (end of data, cut off, garbled).
std::optional<OggPage> oggPage(Bytes b, size_t at) {
    if (!tagAt(b, at, "OggS") || at + 27 > b.size() || b[at + 4] != 0) return std::nullopt;
    const size_t segments = b[at + 26];
    const size_t bodyAt = at + 27 + segments;
    if (bodyAt > b.size()) return std::nullopt;
    size_t bodySize = 0;
    for (size_t i = 0; i < segments; ++i) bodySize += b[at + 27 + i];
    if (bodySize > b.size() - bodyAt) return std::nullopt;
    return OggPage{le64(b, at + 6), le32(b, at + 14), bodyAt, bodySize, bodyAt + bodySize};
}

bool readOgg(Bytes b, ClipInfo& out, std::string& error) {
    const auto first = oggPage(b, 0);
    if (!first) {
        error = "Ogg file cut off in its first page";
        return false;
    }
    const Bytes head = b.subspan(first->bodyAt, first->bodySize);
    std::uint64_t preSkip = 0;
    if (head.size() >= 16 && head[0] == 1 && tagAt(head, 1, "vorbis")) {
        out.format = ClipFormat::OggVorbis;
        out.channels = head[11];
        out.sampleRate = int(le32(head, 12));
    } else if (head.size() >= 19 && tagAt(head, 0, "OpusHead")) {
        out.format = ClipFormat::OggOpus;
        out.channels = head[9];
        out.sampleRate = 48000;  // Opus granule positions always count 48 kHz frames
        preSkip = le16(head, 10);
    } else {
        error = "Ogg file that holds neither Vorbis nor Opus";
        return false;
    }
    if (out.channels == 0 || out.sampleRate <= 0) {
        error = "Ogg header with no channels or sample rate";
        return false;
    }
    // The granule position of a stream's last page is its length in frames.
    std::uint64_t last = 0;
    for (auto page = first; page; page = oggPage(b, page->end))
        if (page->serial == first->serial && page->granule != kNoGranule)
            last = std::max(last, page->granule);
    out.frames = last > preSkip ? last - preSkip : 0;
    return true;
}

}  // namespace

bool readClipInfo(std::span<const std::uint8_t> bytes, ClipInfo& out, std::string& error) {
    out = ClipInfo{};
    if (bytes.size() >= 12 && tagAt(bytes, 0, "RIFF") && tagAt(bytes, 8, "WAVE"))
        return readWav(bytes, out, error);
    if (tagAt(bytes, 0, "OggS")) return readOgg(bytes, out, error);
    error = bytes.empty() ? "empty file" : "neither a WAV nor an Ogg file";
    return false;
}

}  // namespace engine
