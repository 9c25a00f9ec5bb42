/*
 * Works out a sound file's format, channels, sample rate and length in frames from its headers,
 * without decoding any audio. readClipInfo picks the branch from the first 12 bytes: a WAV is
 * walked chunk by chunk with small reads from the stream, while an Ogg is loaded whole and walked
 * page by page. Failures return false with a text in `error`, and `out` is meaningful only on
 * success.
 */
#include "engine/audio/clip_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Does no bounds check; the caller must know that at + 1 lies within b. The low byte comes first,
// so 0x44 0xAC reads as 0xAC44, or 44100.
std::uint16_t le16(Bytes b, size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t le32(Bytes b, size_t at) {
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not run into the
    // sign bit of int.
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) |
           (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint64_t le64(Bytes b, size_t at) {
    return std::uint64_t(le32(b, at)) | (std::uint64_t(le32(b, at + 4)) << 32);
}
// Too few bytes left counts as a mismatch, so callers may test a tag at any offset up to the end.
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

// A FileStream over bytes that someone else keeps.
class SpanStream : public FileStream {
public:
    explicit SpanStream(Bytes b) : b_(b) {}
    std::uint64_t size() const override { return b_.size(); }
    size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::string&) override {
        // Compared in 64 bits before the offset is narrowed to size_t. The 0 returned is what
        // readExactly takes for the end of the data.
        if (offset >= b_.size()) return 0;
        const size_t n = std::min<size_t>(out.size(), b_.size() - static_cast<size_t>(offset));
        std::copy_n(b_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
        return n;
    }

private:
    Bytes b_;
};

// Reads exactly out.size() bytes at `at`.
bool readExactly(FileStream& file, std::uint64_t at, std::span<std::uint8_t> out,
                 std::string& error) {
    std::string why;
    // readAt may deliver less than asked, so this goes on until the span is full. An empty span
    // succeeds without a read, which lets an empty file reach its own message in readClipInfo.
    for (size_t got = 0; got < out.size();) {
        const size_t n = file.readAt(at + got, out.subspan(got), why);
        if (n == 0) {
            error = "cannot read the file: " + (why.empty() ? std::string("cut off") : why);
            return false;
        }
        got += n;
    }
    return true;
}

// Walks the chunk headers only, so a long file costs a few small reads.
bool readWav(FileStream& file, ClipInfo& out, std::string& error) {
    const std::uint64_t total = file.size();
    std::optional<std::uint64_t> fmtAt, dataAt;
    size_t fmtSize = 0;
    std::uint64_t dataSize = 0;
    std::vector<std::uint8_t> fmt;
    std::optional<std::uint32_t> factFrames;
    std::uint8_t header[8];
    // Chunks follow the 12-byte RIFF header, each padded to an even size.
    for (std::uint64_t at = 12; at + 8 <= total;) {
        if (!readExactly(file, at, header, error)) return false;
        const Bytes h(header);
        const std::uint64_t size = le32(h, 4);
        const std::uint64_t body = at + 8;
        // The loop condition keeps body within total, so the subtraction cannot wrap. A chunk that
        // claims 1000 bytes with 600 left gets 600.
        const std::uint64_t avail = std::min(size, total - body);
        // Only the first format and data chunks count. Nothing is interpreted until the walk is
        // over, so their order does not matter.
        if (tagAt(h, 0, "fmt ") && !fmtAt) {
            fmtAt = body;
            fmtSize = static_cast<size_t>(avail);
            fmt.resize(std::min<size_t>(fmtSize, 64));  // the fields read below lie within
            if (!readExactly(file, body, fmt, error)) return false;
        } else if (tagAt(h, 0, "fact") && avail >= 4) {
            std::uint8_t frames[4];
            if (!readExactly(file, body, frames, error)) return false;
            factFrames = le32(Bytes(frames), 0);
        } else if (tagAt(h, 0, "data") && !dataAt) {
            dataAt = body;
            dataSize = avail;  // a cut-off file plays what it holds
        }
        if (size > total - body) break;
        // An odd size skips its padding byte: 5 moves on by 6. Even an empty chunk advances past
        // its header, so the walk ends.
        at = body + size + (size & 1);
    }
    // Guards the reads below, which reach byte 14 of the chunk; fields further on have size checks
    // of their own.
    if (!fmtAt || fmtSize < 16) {
        error = "WAV file without a format chunk";
        return false;
    }
    if (!dataAt) {
        error = "WAV file without a data chunk";
        return false;
    }
    const Bytes b(fmt);
    const size_t f = 0;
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
            // Here a block is one frame across all channels: 16-bit stereo has 4 bytes, so 176400
            // bytes are 44100 frames. A partial frame at the end is not counted.
            frames = dataSize / blockAlign;
            break;
        case kMsAdpcm:
        case kImaAdpcm: {
            // An ADPCM block packs many frames, so the byte count alone is not enough. A fact
            // chunk's count wins; otherwise whole blocks are counted, so 10240 bytes in blocks of
            // 1024 with 1012 frames each give 10120.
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
// This is 2 GiB; the limit exists because readOgg needs the whole file in memory.
constexpr std::uint64_t kMaxOggBytes = std::uint64_t(1) << 31;

// Offsets count from the start of the file's bytes, and `end` is where the next page should begin.
struct OggPage {
    std::uint64_t granule;
    std::uint32_t serial;
    size_t bodyAt, bodySize, end;
};

// The complete page at `at`, or nothing when there is none (end of data, cut off, garbled).
std::optional<OggPage> oggPage(Bytes b, size_t at) {
    // The order matters: the version byte is read only once the 27-byte fixed header is known to
    // fit.
    if (!tagAt(b, at, "OggS") || at + 27 > b.size() || b[at + 4] != 0) return std::nullopt;
    const size_t segments = b[at + 26];
    const size_t bodyAt = at + 27 + segments;
    if (bodyAt > b.size()) return std::nullopt;
    size_t bodySize = 0;
    // The segment table gives the body's length as a sum: entries 255, 255 and 90 make 600 bytes.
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
    // A rate field of 2^31 or more turns negative as an int and is refused here too.
    if (out.channels == 0 || out.sampleRate <= 0) {
        error = "Ogg header with no channels or sample rate";
        return false;
    }
    // The granule position of a stream's last page is its length in frames.
    std::uint64_t last = 0;
    // Each page ends beyond its start, so the walk advances, and it stops at the first incomplete
    // page: a cut-off file gets the length its complete pages show. Pages of other streams, or
    // with no granule position, are passed over.
    for (auto page = first; page; page = oggPage(b, page->end))
        if (page->serial == first->serial && page->granule != kNoGranule)
            last = std::max(last, page->granule);
    // An Opus stream ending at 48312 with a pre-skip of 312 has 48000 frames, one second. The test
    // keeps a shorter stream from wrapping below zero.
    out.frames = last > preSkip ? last - preSkip : 0;
    return true;
}

}  // namespace

bool readClipInfo(std::span<const std::uint8_t> bytes, ClipInfo& out, std::string& error) {
    SpanStream stream(bytes);
    return readClipInfo(stream, out, error);
}

bool readClipInfo(FileStream& file, ClipInfo& out, std::string& error) {
    out = ClipInfo{};
    std::uint8_t head[12] = {};
    // Asks for no more than the file holds, since readExactly fails on a short read; the tag tests
    // then reject what is too short.
    const size_t n = static_cast<size_t>(std::min<std::uint64_t>(file.size(), sizeof head));
    if (!readExactly(file, 0, std::span(head, n), error)) return false;
    const Bytes h(head, n);
    if (n >= 12 && tagAt(h, 0, "RIFF") && tagAt(h, 8, "WAVE")) return readWav(file, out, error);
    if (tagAt(h, 0, "OggS")) {
        // An Ogg stream's length is in its last page: read the pages whole.
        if (file.size() > kMaxOggBytes) {
            error = "Ogg file too large";
            return false;
        }
        std::vector<std::uint8_t> bytes(static_cast<size_t>(file.size()));
        if (!readExactly(file, 0, bytes, error)) return false;
        return readOgg(bytes, out, error);
    }
    error = n == 0 ? "empty file" : "neither a WAV nor an Ogg file";
    return false;
}

}  // namespace engine
