// Audio sources on the audio system: the trace lines scripts look for, play heads in real
// time (the same with or without a sound card), one-shots over a source's own sound, and
// sounds ending with their source.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Records what the system asks of a device; a sound "plays" until stopped or until the
// test says it has finished.
class RecordingDevice : public engine::AudioDevice {
public:
    // One record per play() call. Records stay in the vector after a stop, so a test can still
    // look at a sound the system has already dropped.
    struct Sound {
        float volume;
        bool loop;
        bool playing = true;
    };
    std::vector<Sound> sounds;  // by voice serial - 1

    bool isSilent() const override { return false; }
    // Decoding fails on purpose: the tests build their clips with clip() and never go through
    // this.
    std::unique_ptr<engine::AudioSamples> loadClip(std::span<const std::uint8_t>, double&,
                                                   std::string& error) override {
        error = "not used";
        return nullptr;
    }
    // The serial is the vector's size after the push, so the first sound gets serial 1 and sits at
    // index 0. The samples are ignored.
    engine::AudioVoice play(const engine::AudioSamples&, float volume, bool loop) override {
        sounds.push_back({volume, loop});
        return {0, sounds.size()};
    }
    // The voice is checked before indexing, since a serial of 0 would give an index outside the
    // vector.
    void stop(engine::AudioVoice v) override {
        if (v.valid()) sounds[v.serial - 1].playing = false;
    }
    void setVolume(engine::AudioVoice v, float volume) override {
        if (v.valid()) sounds[v.serial - 1].volume = volume;
    }
    // No time is counted here: a sound goes on until stop() or until a test clears its flag, which
    // lets the device lag behind the system's play head.
    bool isPlaying(engine::AudioVoice v) const override {
        return v.valid() && sounds[v.serial - 1].playing;
    }
};

// The length is given directly and doesn't depend on samples. With withSamples the clip carries an
// empty AudioSamples object, because a device's play() takes one by reference; without it the
// pointer is null, which suits the silent system.
std::shared_ptr<AudioClip> clip(const std::string& path, double seconds, bool withSamples = false) {
    auto c = std::make_shared<AudioClip>(
        seconds, withSamples ? std::make_unique<engine::AudioSamples>() : nullptr);
    c->setPath(path);
    return c;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // A null device, the default, makes the system run silently. The fixed step of 1/60 s makes
    // elapsed time a matter of counting steps.
    explicit AudioSourceTest(std::unique_ptr<engine::AudioDevice> device = nullptr) {
        engine.setFixedStep(1.0 / 60);
        system = &engine.addSubsystem(std::make_unique<engine::AudioSystem>(std::move(device)));
        source = &engine.createObject("Speaker").addComponent<AudioSource>();
    }
    // Seconds become whole steps at 60 per second: 0.45 gives 27. Rounding keeps a product that
    // falls just under a whole number from losing a step.
    void stepSeconds(double seconds) {
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) engine.step();
    }

    engine::LogCapture log;  // before the system, which speaks when it is made
    engine::Engine engine;
    engine::AudioSystem* system = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> turn = clip("Sounds/turn", 0.5);
    std::shared_ptr<AudioClip> swap = clip("Sounds/swap", 0.2);
};

// Runs the same fixture on a RecordingDevice. make() notes the raw pointer before ownership moves
// to the audio system, and device is bound to it once the base is built. The engine belongs to the
// base, so it outlives this reference.
class AudioSourceOnDevice : public AudioSourceTest {
protected:
    AudioSourceOnDevice() : AudioSourceTest(make()) {}
    static std::unique_ptr<engine::AudioDevice> make() {
        auto d = std::make_unique<RecordingDevice>();
        last = d.get();
        return d;
    }
    // Static because make() runs to supply the base constructor's argument, before this class's
    // own members exist. Each new fixture overwrites it.
    static inline RecordingDevice* last = nullptr;
    RecordingDevice& device = *last;
};

TEST_F(AudioSourceTest, EveryPlayAndStopIsTraced) {
    source->clip = turn;
    source->Play();
    source->PlayOneShot(swap);
    source->loop = true;
    // Restarting while the first play still runs traces only the new start; no stop line comes
    // between.
    source->Play();
    source->Stop();
    source->Stop();  // nothing plays any more: no second line
    std::vector<std::string> traces;
    for (auto& line : log.lines())
        if (line.text.rfind("audio: ", 0) == 0) traces.push_back(line.text);
    EXPECT_EQ(traces, (std::vector<std::string>{
                          "audio: no audio device; running silently",
                          "audio: play Sounds/turn on Speaker",
                          "audio: one-shot Sounds/swap on Speaker",
                          "audio: loop Sounds/turn on Speaker",
                          "audio: stop Sounds/turn on Speaker",
                      }));
}

TEST_F(AudioSourceTest, SilentSystemSaysSoOnceAndPlaysForTheClipsLength) {
    EXPECT_TRUE(system->isSilent());
    source->clip = turn;
    source->Play();
    for (int i = 0; i < 5; ++i) source->PlayOneShot(swap);
    EXPECT_EQ(log.count("running silently"), 1);

    EXPECT_TRUE(source->isPlaying());
    // 27 steps reach 0.45 s of the 0.5 s clip; the 6 steps after the check bring it to 0.55 s,
    // past the end.
    stepSeconds(0.45);
    EXPECT_TRUE(source->isPlaying());
    stepSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(system->soundCount(), 0u);  // finished sounds are forgotten
}

TEST_F(AudioSourceTest, PlayHeadsRunInRealTimeWhileTheGameIsPaused) {
    // With the time scale at zero game time stands still, yet 36 steps must still carry the play
    // head past 0.5 s.
    engine.time().timeScale = 0;
    source->clip = turn;
    source->Play();
    stepSeconds(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsBeginning) {
    source->clip = turn;
    source->Play();
    stepSeconds(0.3);
    source->Play();
    stepSeconds(0.3);  // 0.6 s after the first start, 0.3 s after the second
    EXPECT_TRUE(source->isPlaying());
    // Now 0.55 s after the second start, so the restarted clip is over too.
    stepSeconds(0.25);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    source->clip = turn;
    source->loop = true;
    source->Play();
    // Ten times the clip's length, so only looping can keep it playing.
    stepSeconds(5);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.contains("audio: stop Sounds/turn on Speaker"));
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheClipAlone) {
    source->clip = turn;
    source->loop = true;
    source->Play();
    source->PlayOneShot(swap, 0.5f);
    source->PlayOneShot(swap);
    EXPECT_EQ(source->clip, turn);
    EXPECT_EQ(system->soundCount(), 3u);
    // 0.3 s outlasts the 0.2 s one-shots, so the count falls from three to one.
    stepSeconds(0.3);  // the one-shots are over, the loop goes on
    EXPECT_EQ(system->soundCount(), 1u);
    EXPECT_TRUE(source->isPlaying());

    // One-shots are not the source's own sound, yet Stop() ends them too.
    source->Stop();
    source->PlayOneShot(turn);
    EXPECT_FALSE(source->isPlaying());
    source->Stop();
    EXPECT_EQ(system->soundCount(), 0u);
}

TEST_F(AudioSourceTest, WhatCannotPlayIsSkipped) {
    source->Play();  // no clip
    source->PlayOneShot(nullptr);
    EXPECT_EQ(system->soundCount(), 0u);

    source->clip = turn;
    // The clip is set first, so the refusal comes from the disabled source and not from a missing
    // clip.
    source->setEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.contains("Speaker is inactive or disabled; Sounds/turn not played"));

    engine::Engine bare;  // an engine without an audio system
    auto& lone = bare.createObject("Lone").addComponent<AudioSource>();
    lone.clip = turn;
    lone.Play();
    EXPECT_FALSE(lone.isPlaying());
    EXPECT_TRUE(log.contains("no AudioSystem in the engine; Sounds/turn not played on Lone"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenTheSourceComesToLife) {
    // The fields are filled in before the component is added, because the sound is expected
    // straight after addComponent(), without a step.
    auto made = std::make_unique<AudioSource>();
    made->clip = turn;
    made->playOnAwake = true;
    auto& music =
        static_cast<AudioSource&>(engine.createObject("Music").addComponent(std::move(made)));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(log.contains("audio: play Sounds/turn on Music"));
}

TEST_F(AudioSourceOnDevice, DisablingOrDestroyingTheSourceStopsItsSounds) {
    // Replaces the fixture's clip, which has no samples to hand to the device.
    turn = clip("Sounds/turn", 0.5, true);
    source->clip = turn;
    source->loop = true;
    source->Play();
    source->PlayOneShot(turn);
    source->setEnabled(false);
    EXPECT_EQ(system->soundCount(), 0u);
    EXPECT_FALSE(device.sounds[0].playing);
    EXPECT_FALSE(device.sounds[1].playing);
    EXPECT_FALSE(log.contains("audio: stop"));  // only Stop() is traced

    source->setEnabled(true);
    source->Play();
    engine.destroy(source->object());
    // The checks on the destroyed source come after a step. Its sound is sounds[2], as the two
    // stopped records are still in the list.
    engine.step();
    EXPECT_EQ(system->soundCount(), 0u);
    EXPECT_FALSE(device.sounds[2].playing);
}

TEST_F(AudioSourceOnDevice, VolumeReachesTheDeviceAndFollowsTheSource) {
    turn = clip("Sounds/turn", 0.5, true);
    source->clip = turn;
    source->volume = 0.5f;
    source->loop = true;
    source->Play();
    source->PlayOneShot(turn, 0.5f);
    // A one-shot's volume is its scale times the source's: 0.5 x 0.5 gives 0.25, and 4.0 x 0.5
    // gives 2, cut to 1.
    source->PlayOneShot(turn, 4.0f);  // capped at full volume
    EXPECT_FLOAT_EQ(device.sounds[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(device.sounds[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(device.sounds[2].volume, 1.0f);
    EXPECT_TRUE(device.sounds[0].loop);
    EXPECT_FALSE(device.sounds[1].loop);

    source->volume = 0.8f;
    // A changed source volume reaches running sounds on the next step. The one-shot keeps its own
    // scale: 0.8 x 0.5 gives 0.4.
    engine.step();
    EXPECT_FLOAT_EQ(device.sounds[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(device.sounds[1].volume, 0.4f);
    source->volume = -1;  // out of range: silence, not a negative volume
    engine.step();
    EXPECT_FLOAT_EQ(device.sounds[0].volume, 0.0f);
}

TEST_F(AudioSourceOnDevice, StopSilencesAMixerThatRunsBehindThePlayHead) {
    turn = clip("Sounds/turn", 0.5, true);
    source->clip = turn;
    source->Play();
    stepSeconds(0.6);  // over by the play head, still sounding on the device
    EXPECT_FALSE(source->isPlaying());
    // The play head has passed 0.5 s, so isPlaying() is false, but the system keeps the entry
    // while the device still reports the voice as playing. Without it, Stop() would have nothing
    // left to silence.
    EXPECT_EQ(system->soundCount(), 1u);
    source->Stop();
    EXPECT_FALSE(device.sounds[0].playing);
    EXPECT_FALSE(log.contains("audio: stop"));  // it was no longer playing
    EXPECT_EQ(system->soundCount(), 0u);
}

}  // namespace
