// Sound effects gated by the sound switch, through a live audio source; the audio system's
// trace tells what was played.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "src/audio/audio_settings.h"
#include "src/audio/sound.h"

namespace {

using Audio::Settings;
using Audio::Sound;

// Plays clips on a single speaker through the static Sound calls and checks the audio system's log
// lines, its sound count and the source's own clip, loop and playing state. The fixture starts
// from an empty store and reset settings, so sound is on until a case switches it off. Cases that
// count log lines open their capture just before the calls in question, which keeps earlier sounds
// out of the count.
std::shared_ptr<engine::AudioClip> Clip(const std::string& path, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>(seconds);
    clip->setPath(path);
    return clip;
}

class SoundTest : public testing::Test {
protected:
    SoundTest() {
        engine::Preferences::shared().close();
        Settings::ResetForTests();
        e.setFixedStep(1.0 / 60);
        // The engine owns the subsystem; the pointer is for reading its sound count and is valid
        // as long as the engine member.
        audio = &e.addSubsystem(std::make_unique<engine::AudioSystem>());
        source = &e.createObject("Speaker").addComponent<engine::AudioSource>();
        e.step();
    }
    ~SoundTest() override {
        Settings::ResetForTests();
        engine::Preferences::shared().close();
    }

    engine::Engine e;
    engine::AudioSystem* audio = nullptr;
    engine::AudioSource* source = nullptr;
    std::shared_ptr<engine::AudioClip> a = Clip("Sounds/a", 1), b = Clip("Sounds/b", 1),
                                       c = Clip("Sounds/c", 1);
};

TEST_F(SoundTest, PlayIsAOneShotThatLeavesTheSourcesClip) {
    // A different clip is set first, so a call that replaced it with a or b would be noticed.
    source->clip = c;
    engine::LogCapture log;
    Sound::Play(source, a);
    Sound::Play(source, b, 0.5f);
    EXPECT_TRUE(log.contains("audio: one-shot Sounds/a on Speaker"));
    EXPECT_TRUE(log.contains("audio: one-shot Sounds/b on Speaker"));
    EXPECT_EQ(source->clip, c);
    // The playing state speaks for the source's own clip; one-shots sound beside it and leave it
    // false.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->soundCount(), 2u);
}

// The index comes from the shared generator: the same seed picks the same clip.
TEST_F(SoundTest, PlayRandomDrawsTheClipFromTheSharedGenerator) {
    const std::vector<std::shared_ptr<engine::AudioClip>> clips{a, b, c};
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::random::seed(seed);
        const int expected = engine::random::rangeInt(0, 3);
        // The same seed is set again so that PlayRandom's draw repeats the one just made; this
        // holds as long as it draws the index first and from the same range.
        engine::random::seed(seed);
        engine::LogCapture log;
        Sound::PlayRandom(source, clips);
        EXPECT_EQ(log.count("audio: one-shot"), 1);
        EXPECT_TRUE(log.contains("audio: one-shot " + clips[static_cast<size_t>(expected)]->path()))
            << "seed " << seed;
    }
    engine::LogCapture log;
    Sound::PlayRandom(source, {});
    // The shorter prefix matches every audio trace line, so an empty list must cause no playback
    // of any kind.
    EXPECT_EQ(log.count("audio:"), 0);
}

TEST_F(SoundTest, LoopStartsAndStops) {
    Sound::StartLooping(source, a);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->clip, a);
    EXPECT_TRUE(source->isPlaying());
    Sound::StopLooping(source);
    EXPECT_FALSE(source->loop);
    EXPECT_FALSE(source->isPlaying());
}

// With sound off nothing starts; what already plays goes on; StopLooping still stops.
TEST_F(SoundTest, SoundSwitchOffGatesEverythingButStopLooping) {
    // A loop and a one-shot both start while sound is on, which gives the count of 2 that must
    // survive the switch.
    Sound::StartLooping(source, a);
    Sound::Play(source, b);
    Settings::SetIsSoundOn(false);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio->soundCount(), 2u);

    engine::LogCapture log;
    Sound::Play(source, c);
    Sound::PlayRandom(source, {c});
    Sound::StartLooping(source, c);
    EXPECT_EQ(log.count("audio:"), 0);
    // The refused StartLooping must also leave the clip alone, or the loop already running would
    // lose its own.
    EXPECT_EQ(source->clip, a);

    // Stopping has to work with sound off, since a loop begun earlier would otherwise have no end.
    Sound::StopLooping(source);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->loop);
}

TEST_F(SoundTest, UnsetSourceOrClipPlaysNothing) {
    engine::LogCapture log;
    // A missing source and a missing clip are tried separately, as either alone must be enough to
    // play nothing.
    Sound::Play(nullptr, a);
    Sound::Play(source, nullptr);
    Sound::PlayRandom(nullptr, {a});
    Sound::StartLooping(nullptr, a);
    Sound::StopLooping(nullptr);
    EXPECT_EQ(log.count("audio:"), 0);
}

}  // namespace
