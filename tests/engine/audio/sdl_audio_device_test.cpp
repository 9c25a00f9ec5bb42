// The SDL_mixer device, run in full by SDL's dummy audio driver (it mixes in real time with
// no sound card): clip lengths, sounds that end, loops, channel reuse and growth, streamed
// long clips, and the fall-back to silence when no device opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_info.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_audio_device.h"
#include "wav_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Opens a fresh device for each test. Clips are locals of the test body, so unless a test resets
// the device itself, they are freed while it is still open.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the device is opened, since SDL picks its audio driver when audio is
        // initialised. The final 1 overwrites a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = engine::SdlAudioDevice::open();
        ASSERT_NE(device, nullptr);
    }
    // Loads a clip that is expected to be readable. A refusal marks the test as failed but still
    // returns null, so callers that go on to use the result depend on a good clip.
    std::unique_ptr<engine::AudioSamples> load(const Bytes& bytes, double* length = nullptr) {
        double seconds = 0;
        std::string error;
        auto samples = device->loadClip(bytes, seconds, error);
        EXPECT_NE(samples, nullptr) << error;
        if (length) *length = seconds;
        return samples;
    }
    // Polls until the voice has finished; false if it still plays after `limitMs`.
    bool finishes(engine::AudioVoice voice, int limitMs) {
        // The mixer runs in real time, so the wait is made of 10 ms naps and ends as soon as the
        // voice does. The limit is far above the clip's length to allow for a slow machine; a
        // limit of 3000 gives up to 300 naps and then one last look.
        for (int waited = 0; waited < limitMs; waited += 10) {
            if (!device->isPlaying(voice)) return true;
            SDL_Delay(10);
        }
        return !device->isPlaying(voice);
    }

    std::unique_ptr<engine::SdlAudioDevice> device;
};

Bytes oggFixture() {
    std::ifstream in(
        std::string(PT_SOURCE_DIR) + "/tests/engine/audio/data/tone_quarter_second.ogg",
        std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SdlAudioDeviceTest, WavAndOggLengthsAgreeWithTheSilentDevice) {
    engine::SilentAudioDevice silent;
    for (const Bytes& bytes :
         {audio_test::toneWav(0.2), audio_test::toneWav(0.5, 44100), oggFixture()}) {
        double mixed = 0, silentLength = 0;
        std::string error;
        ASSERT_NE(load(bytes, &mixed), nullptr);
        ASSERT_NE(silent.loadClip(bytes, silentLength, error), nullptr) << error;
        // Rules out an agreement in which both devices report zero.
        EXPECT_GT(mixed, 0.1);
        EXPECT_NEAR(mixed, silentLength, 1e-3);
    }
}

TEST_F(SdlAudioDeviceTest, RefusesWhatItCannotDecode) {
    audio_test::WavFormat twelveBit{1, 1, 22050, 12, 100, 1};
    Bytes wav = audio_test::wav(twelveBit);
    // The block align sits at byte 32: 12 bytes of RIFF header, 8 of chunk header, then 12 into
    // the format body.
    wav[32] = 2;  // block align 2 bytes: the header reads, the mixer has no 12-bit PCM
    // The two inputs fail at different stages: the four letters are no sound file at all, while
    // the WAV gets past its header and is refused for its sample format.
    for (const Bytes& bytes : {Bytes{'n', 'o', 'p', 'e'}, wav}) {
        double length = 0;
        std::string error;
        EXPECT_EQ(device->loadClip(bytes, length, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SdlAudioDeviceTest, ASoundEndsOnItsOwnAndALoopOnlyWhenHalted) {
    auto samples = load(audio_test::toneWav(0.1));
    const engine::AudioVoice once = device->play(*samples, 1, false);
    // Both voices play the same samples at once, so the end of one must leave the other, and the
    // shared clip, alone.
    const engine::AudioVoice loop = device->play(*samples, 0.5f, true);
    ASSERT_TRUE(once.valid() && loop.valid());
    EXPECT_NE(once.channel, loop.channel);
    EXPECT_TRUE(device->isPlaying(once));
    EXPECT_TRUE(finishes(once, 3000));
    SDL_Delay(150);  // longer than the clip
    EXPECT_TRUE(device->isPlaying(loop));
    device->stop(loop);
    EXPECT_FALSE(device->isPlaying(loop));
}

TEST_F(SdlAudioDeviceTest, AnEndedVoiceNeverTouchesTheSoundThatReusedItsChannel) {
    auto samples = load(audio_test::toneWav(0.2));
    const engine::AudioVoice first = device->play(*samples, 1, true);
    device->stop(first);
    // With the first voice stopped its channel is free again. Both sounds loop, so neither can end
    // by itself and blur the result.
    const engine::AudioVoice second = device->play(*samples, 1, true);
    // The rest means something only if the channel really was reused, hence an assertion that ends
    // the test.
    ASSERT_EQ(second.channel, first.channel);
    // The old voice names the same channel as the new one, so the device has to tell them apart by
    // more than the channel number. A stop that went by channel alone would silence the second
    // sound.
    device->stop(first);
    device->setVolume(first, 0);
    EXPECT_FALSE(device->isPlaying(first));
    EXPECT_TRUE(device->isPlaying(second));
    device->stop(second);
}

TEST_F(SdlAudioDeviceTest, ChannelsAreAddedWhenAllAreBusy) {
    auto samples = load(audio_test::toneWav(0.2));
    const int initial = device->channelCount();
    std::vector<engine::AudioVoice> voices;
    // Looping keeps every channel busy, so the last four sounds cannot take over one that has
    // fallen free and the device has to add channels.
    for (int i = 0; i < initial + 4; ++i) voices.push_back(device->play(*samples, 1, true));
    EXPECT_GT(device->channelCount(), initial);
    // The voices started before the growth are checked too: adding channels must not cut off what
    // already plays.
    for (auto& v : voices) {
        EXPECT_TRUE(v.valid());
        EXPECT_TRUE(device->isPlaying(v));
    }
}

TEST_F(SdlAudioDeviceTest, ForeignSamplesAreNotPlayed) {
    engine::SilentAudioDevice silent;
    double length = 0;
    std::string error;
    auto foreign = silent.loadClip(audio_test::toneWav(0.1), length, error);
    // The silent device's samples hold nothing this device can play, so it has to recognise them
    // and answer with an invalid voice.
    EXPECT_FALSE(device->play(*foreign, 1, false).valid());
}

TEST_F(SdlAudioDeviceTest, ClipsMayOutliveTheDevice) {
    auto samples = load(audio_test::toneWav(0.2));
    device->play(*samples, 1, true);
    // The device goes first, while the clip is still looping, so freeing the clip afterwards must
    // not depend on the device object.
    device.reset();
    samples.reset();  // the mixer closes only now
    // Opening again shows that the late close left SDL in a state from which a new device can
    // start and play.
    device = engine::SdlAudioDevice::open();
    ASSERT_NE(device, nullptr);
    auto again = load(audio_test::toneWav(0.2));
    EXPECT_TRUE(device->isPlaying(device->play(*again, 1, false)));
}

TEST_F(SdlAudioDeviceTest, OnlyClipsLongerThanTheThresholdStream) {
    auto shortClip = load(audio_test::toneWav(0.2));
    double length = 0;
    auto longClip =
        load(audio_test::toneWav(engine::SdlAudioDevice::kStreamAfterSeconds + 1), &length);
    EXPECT_NEAR(length, engine::SdlAudioDevice::kStreamAfterSeconds + 1, 1e-3);
    const engine::AudioVoice chunk = device->play(*shortClip, 1, true);
    const engine::AudioVoice stream = device->play(*longClip, 1, false);
    // The question is put to the class and not to the device: the voice alone tells whether it is
    // a stream or a channel.
    EXPECT_FALSE(engine::SdlAudioDevice::isStreamed(chunk));
    EXPECT_TRUE(engine::SdlAudioDevice::isStreamed(stream));
    EXPECT_TRUE(device->isPlaying(chunk));
    EXPECT_TRUE(device->isPlaying(stream));
}

// A device that streams every clip over 0.3 s, so that streams end within a test.
class SdlAudioStreamTest : public SdlAudioDeviceTest {
protected:
    // Replaces the base set-up instead of adding to it, so the driver has to be chosen here again
    // before opening.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = engine::SdlAudioDevice::open(0.3);
        ASSERT_NE(device, nullptr);
    }
};

TEST_F(SdlAudioStreamTest, AStreamHasTheSilentDevicesLengthAndEndsOnItsOwn) {
    engine::SilentAudioDevice silent;
    // Both lengths lie above the 0.3 s threshold, so both clips stream, at two different sample
    // rates.
    for (const Bytes& bytes : {audio_test::toneWav(0.5), audio_test::toneWav(0.6, 44100)}) {
        double streamed = 0, silentLength = 0;
        std::string error;
        auto samples = load(bytes, &streamed);
        ASSERT_NE(silent.loadClip(bytes, silentLength, error), nullptr) << error;
        EXPECT_NEAR(streamed, silentLength, 1e-3);
        const engine::AudioVoice voice = device->play(*samples, 1, false);
        ASSERT_TRUE(engine::SdlAudioDevice::isStreamed(voice));
        EXPECT_TRUE(device->isPlaying(voice));
        EXPECT_TRUE(finishes(voice, 5000));
    }
}

TEST_F(SdlAudioStreamTest, ALoopedStreamPlaysUntilStopped) {
    auto samples = load(audio_test::toneWav(0.4));
    const engine::AudioVoice voice = device->play(*samples, 0.5f, true);
    // 700 ms is well into the second pass of a 400 ms clip, so a stream that failed to loop would
    // have ended.
    SDL_Delay(700);  // longer than the clip
    EXPECT_TRUE(device->isPlaying(voice));
    device->setVolume(voice, 0.2f);
    device->stop(voice);
    EXPECT_FALSE(device->isPlaying(voice));
}

TEST_F(SdlAudioStreamTest, ASecondStreamReplacesTheFirstAndTheStaleVoiceTouchesNothing) {
    auto first = load(audio_test::toneWav(0.5));
    auto second = load(audio_test::toneWav(0.5));
    const engine::AudioVoice a = device->play(*first, 1, true);
    // Only one stream plays at a time, so starting this one ends the first even though that one
    // loops.
    const engine::AudioVoice b = device->play(*second, 1, true);
    EXPECT_FALSE(device->isPlaying(a));
    EXPECT_TRUE(device->isPlaying(b));
    // Stopping and muting through the replaced voice must do nothing. Only the stop can be seen
    // here, because the device offers the test no volume to read back.
    device->stop(a);
    device->setVolume(a, 0);
    EXPECT_TRUE(device->isPlaying(b));
    // The same clip again is a new voice too.
    const engine::AudioVoice again = device->play(*second, 1, true);
    EXPECT_FALSE(device->isPlaying(b));
    EXPECT_TRUE(device->isPlaying(again));
    second.reset();  // freeing a clip that is playing ends its stream
    EXPECT_FALSE(device->isPlaying(again));
}

TEST_F(SdlAudioStreamTest, StreamsRefuseWhatTheyCannotDecodeAndMayOutliveTheDevice) {
    // 22050 frames at 22050 Hz make one second, above the threshold, so the refusal comes from the
    // streaming path. The 100 frames of RefusesWhatItCannotDecode last under 5 ms and take the
    // path for short clips.
    audio_test::WavFormat twelveBit{1, 1, 22050, 12, 22050, 1};
    Bytes wav = audio_test::wav(twelveBit);
    wav[32] = 2;  // see RefusesWhatItCannotDecode: the header reads, the mixer refuses
    double length = 0;
    std::string error;
    EXPECT_EQ(device->loadClip(wav, length, error), nullptr);
    EXPECT_FALSE(error.empty());

    auto samples = load(audio_test::toneWav(0.5));
    device->play(*samples, 1, true);
    device.reset();
    samples.reset();  // the mixer closes only now
    device = engine::SdlAudioDevice::open(0.3);
    ASSERT_NE(device, nullptr);
    auto again = load(audio_test::toneWav(0.5));
    EXPECT_TRUE(device->isPlaying(device->play(*again, 1, false)));
}

// A file that counts the bytes read from it.
class CountingFile : public engine::FileStream {
public:
    // The counter belongs to the caller and must outlive the file, which goes on adding to it for
    // as long as it is read.
    explicit CountingFile(Bytes bytes, size_t* read) : file_(std::move(bytes)), read_(read) {}
    std::uint64_t size() const override { return file_.size(); }
    // Adds what was really delivered, not what was asked for. Bytes read twice count twice, so the
    // total can pass the file's size.
    size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out, std::string& error) override {
        const size_t n = file_.readAt(offset, out, error);
        *read_ += n;
        return n;
    }

private:
    engine::MemoryFileStream file_;
    size_t* read_;
};

TEST_F(SdlAudioStreamTest, ALongClipFromItsFileReadsOnlyItsHeaderUntilItPlays) {
    const Bytes wav = audio_test::toneWav(0.6);
    // Declared before the samples, so it is destroyed after them and the file's pointer to it
    // stays valid.
    size_t read = 0;
    double length = 0;
    std::string error;
    auto samples = device->openClip(std::make_unique<CountingFile>(wav, &read), length, error);
    ASSERT_NE(samples, nullptr) << error;
    EXPECT_NEAR(length, 0.6, 1e-3);
    // Checked before anything plays. The tone takes 0.6 * 22050 = 13230 frames of 2 bytes, about
    // 26 kB, so under 1024 bytes means the length came from the header and the sound data was left
    // for later.
    EXPECT_LT(read, 1024u) << "of a " << wav.size() << "-byte file";
    const engine::AudioVoice voice = device->play(*samples, 1, true);
    ASSERT_TRUE(engine::SdlAudioDevice::isStreamed(voice));
    SDL_Delay(900);  // longer than the clip: it loops
    EXPECT_TRUE(device->isPlaying(voice));
    // One pass through the file cannot read more than its size, so a larger count proves that the
    // loop went back to the file.
    EXPECT_GT(read, wav.size()) << "the file is read as it plays, and again when it loops";
    device->stop(voice);
    EXPECT_FALSE(device->isPlaying(voice));

    // Short clips are read whole and play on a channel; what the mixer refuses is refused.
    auto chunk = device->openClip(
        std::make_unique<engine::MemoryFileStream>(audio_test::toneWav(0.2)), length, error);
    ASSERT_NE(chunk, nullptr) << error;
    // At 0.2 s the clip is under the 0.3 s threshold, so coming from an open file does not by
    // itself make it a stream.
    EXPECT_FALSE(engine::SdlAudioDevice::isStreamed(device->play(*chunk, 1, false)));
    audio_test::WavFormat twelveBit{1, 1, 22050, 12, 22050, 1};
    Bytes refused = audio_test::wav(twelveBit);
    refused[32] = 2;  // see RefusesWhatItCannotDecode
    error.clear();
    EXPECT_EQ(device->openClip(std::make_unique<engine::MemoryFileStream>(refused), length, error),
              nullptr);
    EXPECT_FALSE(error.empty());
}

// Uses no fixture, because the fixture's set-up would insist on a device that opens.
TEST(SdlAudioDeviceOpen, AFailedOpenIsReportedAndTheGameRunsSilently) {
    engine::LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = engine::SdlAudioDevice::open();
    // The environment is shared by the whole process, so the working driver is put back at once,
    // before a check can end the test.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.contains("audio: cannot"));

    // The pointer is null here: the audio system accepts that and runs without a device. Its
    // notice is a separate log line from the one error of the failed opening.
    engine::AudioSystem system(std::move(device));
    EXPECT_TRUE(system.isSilent());
    EXPECT_TRUE(log.contains("audio: no audio device; running silently"));
}

TEST(SdlAudioSystem, PlaysTheSameWithASoundCardAsWithout) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::LogCapture log;
    engine::Engine e;
    e.setFixedStep(1.0 / 60);
    auto device = engine::SdlAudioDevice::open();
    ASSERT_NE(device, nullptr);
    // Taken before the pointer is moved into the audio system. The move hands over ownership but
    // leaves the object where it is, so the reference stays good while the engine keeps the
    // system.
    engine::SdlAudioDevice& sdl = *device;
    auto& system = e.addSubsystem(std::make_unique<engine::AudioSystem>(std::move(device)));
    EXPECT_FALSE(system.isSilent());
    EXPECT_FALSE(log.contains("running silently"));

    double length = 0;
    std::string error;
    // The clip has to be loaded by the very kind of device that will play it; as
    // ForeignSamplesAreNotPlayed shows, samples of another device are turned away.
    auto samples = sdl.loadClip(audio_test::toneWav(0.25), length, error);
    ASSERT_NE(samples, nullptr) << error;
    auto clip = std::make_shared<engine::AudioClip>(length, std::move(samples));
    // The path is what the log line below names the clip by, next to the name of the object.
    clip->setPath("Sounds/turn");
    auto& source = e.createObject("Speaker").addComponent<engine::AudioSource>();
    source.clip = clip;
    source.Play();
    EXPECT_TRUE(log.contains("audio: play Sounds/turn on Speaker"));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(system.soundCount(), 1u);
    // The play head, not the mixer, decides: 0.25 s of engine time, however fast it runs.
    for (int i = 0; i < 14; ++i) e.step();
    // 14 steps of 1/60 s come to about 0.233 s, still short of 0.25. The steps run back to back
    // without waiting, so hardly any real time has passed.
    EXPECT_TRUE(source.isPlaying());
    // Two more steps make 16/60, about 0.267 s. Fifteen would land on 0.25 exactly, where rounding
    // could decide the outcome, so the test steps past it.
    for (int i = 0; i < 2; ++i) e.step();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
