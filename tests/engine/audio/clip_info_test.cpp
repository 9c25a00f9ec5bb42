// Reading clip lengths from WAV and Ogg headers: what the silent device relies on to keep
// sounds playing exactly as long as a sound card would.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/clip_info.h"
#include "engine/audio/silent_audio_device.h"
#include "wav_bytes.h"

namespace {

using audio_test::WavFormat;
using Bytes = std::vector<std::uint8_t>;

// Reads a whole test data file as raw bytes; binary mode keeps the contents unaltered. A file that
// cannot be opened gives an empty vector and no error, which is why the Ogg length test first
// asserts that it got something.
Bytes readFixture(const std::string& name) {
    std::ifstream in(std::string(PT_SOURCE_DIR) + "/tests/engine/audio/data/" + name,
                     std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct WavCase {
    const char* what;
    WavFormat format;
    double seconds;
};

TEST(ClipInfo, WavLengthFromEveryPlainSampleFormat) {
    // Each expected length is frames divided by sample rate: 11025 frames at 22050 Hz last 0.5 s,
    // 4410 at 44100 Hz last 0.1 s. Channel count and sample width must not enter into it, so the
    // stereo and 8-bit rows would catch a reader that counted samples or bytes as frames.
    const WavCase cases[] = {
        {"16-bit mono", {1, 1, 22050, 16, 11025, 1}, 0.5},
        {"16-bit stereo", {1, 2, 44100, 16, 44100, 1}, 1.0},
        {"8-bit mono", {1, 1, 8000, 8, 2000, 1}, 0.25},
        {"32-bit float stereo", {3, 2, 48000, 32, 12000, 1}, 0.25},
        {"extensible PCM", {0xFFFE, 2, 44100, 16, 4410, 1}, 0.1},
        {"mu-law", {7, 1, 8000, 8, 4000, 1}, 0.5},
    };
    for (const WavCase& c : cases) {
        engine::ClipInfo info;
        std::string error;
        ASSERT_TRUE(engine::readClipInfo(audio_test::wav(c.format), info, error))
            << c.what << error;
        EXPECT_EQ(info.format, engine::ClipFormat::Wav) << c.what;
        EXPECT_EQ(info.channels, c.format.channels) << c.what;
        EXPECT_EQ(info.frames, c.format.frames) << c.what;
        EXPECT_DOUBLE_EQ(info.lengthSeconds(), c.seconds) << c.what;
    }
}

TEST(ClipInfo, AdpcmWavTakesItsLengthFromTheFactChunk) {
    WavFormat s{0x11, 1, 22050, 4, 0, 1};
    Bytes fmt = audio_test::fmtBody(s);
    // The block align is a little-endian pair at bytes 12 and 13, so 0 and 1 make 0 + 1 * 256. In
    // mono, a block's 4-byte header holds one sample and the other 252 bytes two each: 1 + 504 =
    // 505.
    fmt[12] = 0;  // block align 256 bytes, 505 samples per block
    fmt[13] = 1;
    // The format extension: first its size, 2 bytes, then the samples per block.
    audio_test::put16(fmt, 2);
    audio_test::put16(fmt, 505);
    Bytes fact;
    audio_test::put32(fact, 1000);
    // The 512 data bytes are two full blocks, room for 2 * 505 = 1010 frames. The fact chunk says
    // 1000, so the expected count can only come from there and not from the data size.
    const Bytes bytes =
        audio_test::riff({audio_test::chunk("fmt ", fmt), audio_test::chunk("fact", fact),
                          audio_test::chunk("data", Bytes(512, 0))});
    engine::ClipInfo info;
    std::string error;
    ASSERT_TRUE(engine::readClipInfo(bytes, info, error)) << error;
    EXPECT_EQ(info.frames, 1000u);
}

TEST(ClipInfo, UnreadableFilesAreRefusedWithAReason) {
    WavFormat mp3{0x55, 1, 22050, 16, 10, 1};
    const Bytes noData = audio_test::riff({audio_test::chunk("fmt ", audio_test::fmtBody({}))});
    const Bytes noFmt = audio_test::riff({audio_test::chunk("data", Bytes(16, 0))});
    Bytes noRate = audio_test::wav({1, 1, 0, 16, 10, 1});
    Bytes oggTheora = readFixture("tone_quarter_second.ogg");
    // An Ogg page header is 27 bytes plus a segment table, here of one entry; the packet then
    // starts at byte 28 with its type, and the codec name follows at 29.
    oggTheora[29] = 'X';  // the identification packet no longer says "vorbis"
    // Twenty bytes are fewer than the 27 of the fixed page header. The cut also lies before the
    // changed byte 29, so that change plays no part in this case.
    const Bytes oggCut(oggTheora.begin(), oggTheora.begin() + 20);
    const std::pair<Bytes, const char*> cases[] = {
        {{}, "empty file"},
        {Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 0, 0}, "neither a WAV nor an Ogg file"},
        {audio_test::wav(mp3), "unsupported WAV sample format 0x0055"},
        {noData, "without a data chunk"},
        {noFmt, "without a format chunk"},
        {noRate, "no channels, sample rate"},
        {oggTheora, "neither Vorbis nor Opus"},
        {oggCut, "cut off in its first page"},
    };
    for (const auto& [bytes, message] : cases) {
        engine::ClipInfo info;
        std::string error;
        EXPECT_FALSE(engine::readClipInfo(bytes, info, error)) << message;
        // Only a part of the message is compared, so the reader may word the rest freely.
        EXPECT_NE(error.find(message), std::string::npos) << "got: " << error;
    }
}

TEST(ClipInfo, OggVorbisLengthIsItsLastGranulePosition) {
    const Bytes ogg = readFixture("tone_quarter_second.ogg");
    ASSERT_FALSE(ogg.empty());
    engine::ClipInfo info;
    std::string error;
    ASSERT_TRUE(engine::readClipInfo(ogg, info, error)) << error;
    EXPECT_EQ(info.format, engine::ClipFormat::OggVorbis);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.sampleRate, 22050);
    // Integer division: 22050 / 4 is 5512.5, cut to 5512.
    EXPECT_EQ(info.frames, 22050u / 4);  // the fixture: 5512 frames of a 440 Hz tone
}

TEST(ClipInfo, CutOffFilesKeepWhatTheyHold) {
    // A data chunk that claims more than the file holds plays what is there.
    Bytes wav = audio_test::toneWav(0.5);
    // Each frame of this 16-bit mono tone takes 2 bytes, so 1025 of its 11025 frames go and 10000
    // remain. The sizes written in the header stay as they were.
    wav.resize(wav.size() - 2 * 1025);
    engine::ClipInfo info;
    std::string error;
    ASSERT_TRUE(engine::readClipInfo(wav, info, error)) << error;
    EXPECT_EQ(info.frames, 11025u - 1025u);

    // An Ogg stream cut inside its last page ends at the last complete one.
    Bytes ogg = readFixture("tone_quarter_second.ogg");
    ogg.resize(ogg.size() - 10);
    ASSERT_TRUE(engine::readClipInfo(ogg, info, error)) << error;
    // How many frames remain depends on where the fixture's pages end, so only a shorter length is
    // required.
    EXPECT_LT(info.frames, 22050u / 4);
}

TEST(SilentAudioDevice, LoadsLengthsAndRefusesWhatItCannotRead) {
    engine::SilentAudioDevice device;
    double length = -1;
    std::string error;
    EXPECT_NE(device.loadClip(audio_test::toneWav(0.8), length, error), nullptr);
    EXPECT_DOUBLE_EQ(length, 0.8);
    EXPECT_EQ(device.loadClip(Bytes{1, 2, 3}, length, error), nullptr);
    EXPECT_FALSE(error.empty());
    // The same from an open file: WAV and Ogg, and a WAV cut off inside its header.
    auto open = [&](Bytes bytes) {
        // The string still holds the reason of the refusal above; without clearing it, the last
        // check for a reason could pass on old text.
        error.clear();
        return device.openClip(std::make_unique<engine::MemoryFileStream>(std::move(bytes)), length,
                               error);
    };
    EXPECT_NE(open(audio_test::toneWav(0.8)), nullptr) << error;
    EXPECT_DOUBLE_EQ(length, 0.8);
    EXPECT_NE(open(readFixture("tone_quarter_second.ogg")), nullptr) << error;
    EXPECT_NEAR(length, 0.25, 1e-3);
    Bytes cut = audio_test::toneWav(0.8);
    // The format chunk's body starts at byte 20, after 12 bytes of RIFF header and 8 of chunk
    // header, so 30 bytes end in the middle of it.
    cut.resize(30);
    EXPECT_EQ(open(cut), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
