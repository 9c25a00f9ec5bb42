// The device that opens in the background: clips load and sounds are asked for while it
// opens; once it is there the waiting loop and the fresh sound start, the stopped one and
// the one already over do not; a failed opening is logged once and the game goes on
// silently; afterwards clips go straight to the real device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/background_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/log.h"
#include "tests/engine/audio/wav_bytes.h"

namespace {

// A silent device that records what it plays and which clips it decoded.
class RecordingDevice : public engine::SilentAudioDevice {
public:
    struct Played {
        float volume;
        bool loop;
    };
    std::vector<Played>* played;
    int* decoded;
    RecordingDevice(std::vector<Played>* p, int* d) : played(p), decoded(d) {}
    bool isSilent() const override { return false; }
    std::unique_ptr<engine::AudioSamples> loadClip(std::span<const std::uint8_t> bytes,
                                                   double& length, std::string& error) override {
        ++*decoded;
        return SilentAudioDevice::loadClip(bytes, length, error);
    }
    std::unique_ptr<engine::AudioSamples> openClip(std::unique_ptr<engine::FileStream> file,
                                                   double& length, std::string& error) override {
        ++*decoded;
        return SilentAudioDevice::openClip(std::move(file), length, error);
    }
    engine::AudioVoice play(const engine::AudioSamples& s, float volume, bool loop) override {
        played->push_back({volume, loop});
        playing.push_back(SilentAudioDevice::play(s, volume, loop).serial);
        return {0, playing.back()};
    }
    void stop(engine::AudioVoice v) override { std::erase(playing, v.serial); }
    bool isPlaying(engine::AudioVoice v) const override {
        return std::find(playing.begin(), playing.end(), v.serial) != playing.end();
    }
    std::vector<std::uint64_t> playing;
};

class BackgroundAudioDeviceTest : public testing::Test {
protected:
    // The opening waits for `release` and then succeeds or fails; with `later`, its thread
    // starts at start().
    void Start(bool succeeds, bool later = false) {
        device = std::make_unique<engine::BackgroundAudioDevice>(
            [this, succeeds, gate = release.get_future().share()](
                std::string& error, std::string& note) -> std::unique_ptr<engine::AudioDevice> {
                ++openings;
                gate.wait();
                if (!succeeds) {
                    error = "audio: cannot open the audio device: none here";
                    return nullptr;
                }
                note = "audio: the recording device";
                return std::make_unique<RecordingDevice>(&played, &decoded);
            },
            [this] { settled.set_value(); }, later);
    }
    // Lets the opening end and waits until it has.
    void Open() {
        release.set_value();
        settled.get_future().wait();
        device->poll();
    }
    std::unique_ptr<engine::AudioSamples> Load(double seconds, double& length) {
        std::string error;
        auto s = device->loadClip(audio_test::toneWav(seconds), length, error);
        EXPECT_NE(s, nullptr) << error;
        return s;
    }

    std::promise<void> release, settled;
    std::atomic<int> openings{0};
    std::vector<RecordingDevice::Played> played;
    int decoded = 0;
    std::unique_ptr<engine::BackgroundAudioDevice> device;
};

TEST_F(BackgroundAudioDeviceTest, SoundsAskedForWhileOpeningWaitAndStartOnceItIsThere) {
    engine::LogCapture log;
    Start(true);
    double length = 0;
    auto music = Load(30, length);
    EXPECT_NEAR(length, 30, 1e-6) << "the length comes from the file";
    auto blip = Load(0.001, length);
    auto click = Load(5, length);
    EXPECT_FALSE(device->isSilent());
    EXPECT_TRUE(device->opening());
    EXPECT_EQ(decoded, 0);

    const engine::AudioVoice loop = device->play(*music, 0.5f, true);
    const engine::AudioVoice over = device->play(*blip, 1, false);
    const engine::AudioVoice stopped = device->play(*click, 1, false);
    const engine::AudioVoice fresh = device->play(*click, 0.25f, false);
    EXPECT_TRUE(device->isPlaying(loop)) << "a waiting sound counts as playing";
    device->stop(stopped);
    EXPECT_FALSE(device->isPlaying(stopped));
    device->setVolume(fresh, 0.75f);
    device->poll();  // still opening: nothing changes
    EXPECT_TRUE(played.empty());

    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the blip is over by now
    Open();
    EXPECT_FALSE(device->opening());
    EXPECT_TRUE(log.contains("audio: the recording device"));
    ASSERT_EQ(played.size(), 2u) << "the loop and the fresh sound";
    EXPECT_TRUE(played[0].loop);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played[1].volume, 0.75f);
    EXPECT_TRUE(device->isPlaying(loop));
    EXPECT_FALSE(device->isPlaying(over));
    device->stop(loop);
    EXPECT_FALSE(device->isPlaying(loop));

    // From now on clips go to the real device at once, and play on it.
    const int before = decoded;
    auto later = Load(0.2, length);
    EXPECT_EQ(decoded, before + 1);
    EXPECT_TRUE(device->isPlaying(device->play(*later, 1, false)));
}

TEST_F(BackgroundAudioDeviceTest, StartedLaterItOpensNothingUntilStartAndSoundsWaitTillThen) {
    Start(true, true);
    double length = 0;
    auto music = Load(30, length);
    const engine::AudioVoice loop = device->play(*music, 0.5f, true);
    release.set_value();  // an opening thread, had there been one, could end now
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device->poll();
    EXPECT_EQ(openings, 0) << "nothing opens before start()";
    EXPECT_TRUE(device->opening());
    EXPECT_TRUE(device->isPlaying(loop)) << "the sound waits";

    device->start();
    device->start();  // once only
    settled.get_future().wait();
    device->poll();
    EXPECT_EQ(openings, 1);
    EXPECT_FALSE(device->opening());
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].loop);
    EXPECT_TRUE(device->isPlaying(loop));
}

TEST_F(BackgroundAudioDeviceTest, NeverStartedItGoesAwayWithoutOpening) {
    Start(true, true);
    double length = 0;
    auto clip = Load(1, length);
    device->play(*clip, 1, false);
    device.reset();
    EXPECT_EQ(openings, 0);
    EXPECT_TRUE(played.empty());
}

TEST_F(BackgroundAudioDeviceTest, AFailedOpeningIsLoggedOnceAndTheGameGoesOnSilently) {
    engine::LogCapture log;
    Start(false);
    double length = 0;
    auto clip = Load(1, length);
    const engine::AudioVoice voice = device->play(*clip, 1, true);
    Open();
    EXPECT_TRUE(device->isSilent());
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{"audio: cannot open the audio device: none here"});
    EXPECT_TRUE(log.contains("audio: no audio device; running silently"));
    EXPECT_FALSE(device->isPlaying(voice));
    EXPECT_TRUE(device->play(*clip, 1, false).valid()) << "silent voices, as without a card";
    device->poll();
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(BackgroundAudioDeviceTest, GoingAwayWhileItOpensWaitsForTheOpening) {
    Start(true);
    double length = 0;
    auto clip = Load(1, length);
    device->play(*clip, 1, false);
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.set_value();
    });
    device.reset();  // joins the opening thread; the device it opened goes with it
    releaser.join();
    EXPECT_TRUE(played.empty());
}

}  // namespace
