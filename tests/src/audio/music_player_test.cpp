// The random music player in a live engine with a silent audio system: tracks back to back
// in real time, the music switch, one pending track change, one player for the run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "src/audio/audio_settings.h"
#include "src/audio/random_audiotrack_player.h"

namespace {

using Audio::RandomAudiotrackPlayer;
using Audio::Settings;

// Runs the player with short tracks at a fixed step and judges it by the track starts in the
// captured log, the state of its source and the engine's routine count, which is 1 while a track
// change is pending and 0 when none is. Loading a scene creates the player, run advances the
// engine, and collect turns new log lines into timed plays. Starts enter the list only through
// collect, so a case that triggers one outside run must collect before it compares counts.
std::shared_ptr<engine::AudioClip> clip(const std::string& path, double seconds) {
    auto c = std::make_shared<engine::AudioClip>(seconds);
    // The path identifies the clip in the log and in lengthOf.
    c->setPath(path);
    return c;
}

void setField(engine::Component& c, const std::string& name, const engine::Value& v) {
    for (const engine::FieldDesc& f : c.classDesc().fields)
        if (f.name == name) {
            ASSERT_TRUE(f.set(c, v)) << name;
        }
}

// Every scene holds the same "Music" object: an audio source and a player of `tracks`.
class MusicScenes : public engine::SceneSource {
public:
    std::unique_ptr<engine::Scene> build(engine::Engine& e, const std::string& name) override {
        auto scene = std::make_unique<engine::Scene>(name, &e, false);
        engine::Object& o = scene->createObject("Music");
        o.addComponent<engine::AudioSource>();
        o.addComponent<RandomAudiotrackPlayer>().SetTracks(tracks);
        return scene;
    }
    // Read at each build, so a case that wants other tracks must change this before it loads a
    // scene.
    RandomAudiotrackPlayer::Clips tracks;
};

struct Play {
    // Taken after the step that logged the start, so it is exact only to a frame.
    double at;  // real seconds
    std::string clip;
};

class MusicPlayerTest : public testing::Test {
protected:
    MusicPlayerTest() {
        engine::Preferences::shared().close();
        Settings::ResetForTests();
        // A fixed seed makes the random track order the same in every run.
        engine::random::seed(7);
        e.setFixedStep(1.0 / 60);
        e.addSubsystem(std::make_unique<engine::AudioSystem>());
        auto source = std::make_unique<MusicScenes>();
        // The engine takes ownership below; this plain pointer lets cases change the tracks and is
        // valid while the engine keeps the source.
        scenes = source.get();
        scenes->tracks = {clip("Music/a", 1.0), clip("Music/b", 2.0), clip("Music/c", 3.0)};
        e.setSceneSource(std::move(source));
        listenersBefore = Settings::onMusicSettingChanged.Count();
    }
    ~MusicPlayerTest() override {
        Settings::ResetForTests();
        engine::Preferences::shared().close();
    }
    // Steps for `seconds` of real time, noting every track start.
    void run(double seconds) {
        // The small allowance absorbs rounding in the summed frame times, which could otherwise
        // cost one extra step.
        const double end = e.time().realtimeSinceStartup + seconds - 1e-9;
        // Picks up starts made before the first step, such as those from a scene load, at their
        // own time and not a frame late.
        collect();
        while (e.time().realtimeSinceStartup < end) {
            e.step();
            collect();
        }
    }
    // The track starts logged since the last call, at the real time now.
    void collect() {
        // The index is kept between calls, so no log line is counted twice.
        for (; scanned < log.lines().size(); ++scanned) {
            // In "audio: play Music/a on Music" the prefix takes 12 characters and the next 7 are
            // the path, so test clips need 7-character paths and the object must be named Music.
            const std::string& t = log.lines()[scanned].text;
            if (t.starts_with("audio: play ") && t.ends_with(" on Music"))
                plays.push_back({e.time().realtimeSinceStartup, t.substr(12, 7)});
        }
    }
    RandomAudiotrackPlayer* player() { return RandomAudiotrackPlayer::Instance(); }
    engine::AudioSource* source() {
        return player() ? player()->object().getComponent<engine::AudioSource>() : nullptr;
    }
    // Searches the scene source's list, not the tracks given to a player later; an unknown path
    // gives -1.
    double lengthOf(const std::string& path) {
        for (const auto& c : scenes->tracks)
            if (c->path() == path) return c->length();
        return -1;
    }
    size_t players() {
        size_t n = 0;
        // Counts components over all objects, because Instance can show only one player even if a
        // second is still there.
        e.forEachObject(
            [&](engine::Object& o) { n += o.getComponents<RandomAudiotrackPlayer>().size(); });
        return n;
    }

    // Declared before the engine, so it captures from the engine's creation on and is destroyed
    // after it.
    engine::LogCapture log;
    engine::Engine e;
    MusicScenes* scenes = nullptr;
    size_t listenersBefore = 0;
    std::vector<Play> plays;
    size_t scanned = 0;
};

TEST_F(MusicPlayerTest, TracksFollowEachOtherAfterTheirLengthInRealTime) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    e.time().timeScale = 0;  // a paused game: the music goes on
    run(12);
    // Even if every track were the 3 s one, starts would fall at about 0, 3, 6, 9 and 12 s.
    ASSERT_GE(plays.size(), 5u);
    for (size_t i = 0; i + 1 < plays.size(); ++i) {
        const double gap = plays[i + 1].at - plays[i].at;
        // Changes happen on frame boundaries, so a start may come up to a frame late; the
        // tolerance is one and a half frames.
        EXPECT_NEAR(gap, lengthOf(plays[i].clip), 1.5 / 60) << "after track " << i;
    }
    EXPECT_EQ(e.routineCount(), 1u) << "one track change pending";
}

TEST_F(MusicPlayerTest, OneTrackPlaysOverAndOverEachTimeAfterItsFullLength) {
    scenes->tracks = {clip("Music/a", 0.5)};
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    // Starts fall at 0, 0.5, 1, 1.5 and 2 s; the extra 0.02 s is just over one frame, leaving room
    // for the fifth.
    run(2.02);
    ASSERT_EQ(plays.size(), 5u);
    for (size_t i = 0; i < plays.size(); ++i) EXPECT_EQ(plays[i].clip, "Music/a");
}

TEST_F(MusicPlayerTest, MusicOffAtStartPlaysNothingUntilSwitchedOn) {
    engine::Preferences::shared().setInt("music", 0);
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(4);
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(e.routineCount(), 0u);
    Settings::SetIsMusicOn(true);
    // No step has passed: the setter's change event starts the track and its pending change at
    // once.
    EXPECT_TRUE(source()->isPlaying());
    EXPECT_EQ(e.routineCount(), 1u);
}

TEST_F(MusicPlayerTest, SwitchingOffStopsAtOnceAndOnStartsAFreshTrackWithOneChangePending) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(0.25);
    Settings::SetIsMusicOn(false);
    EXPECT_FALSE(source()->isPlaying());
    EXPECT_EQ(e.routineCount(), 0u);
    // Longer than the longest track, so a change left pending would have shown itself.
    run(4);
    EXPECT_EQ(plays.size(), 1u) << "no track change while off";

    Settings::SetIsMusicOn(true);
    Settings::SetIsMusicOn(false);
    Settings::SetIsMusicOn(true);
    EXPECT_TRUE(source()->isPlaying());
    EXPECT_EQ(e.routineCount(), 1u);
    // The two switch-ons above each logged a start; they must be in the list before the count is
    // taken.
    collect();
    const size_t before = plays.size();
    // Just past the end of the fresh track and shorter than any track: exactly one change
    // has come due (two pending changes would start two tracks).
    run(lengthOf(source()->clip->path()) + 0.5);
    EXPECT_EQ(plays.size(), before + 1);
}

TEST_F(MusicPlayerTest, SettingTracksStopsTheMusicUntilTheNextPlay) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(0.1);
    player()->SetTracks({clip("Music/z", 1.0)});
    EXPECT_FALSE(source()->isPlaying());
    EXPECT_EQ(e.routineCount(), 0u);
    run(3.5);
    EXPECT_EQ(plays.size(), 1u);
    // The switch is already on, and setting it on again would raise no event, so it has to go off
    // first.
    Settings::SetIsMusicOn(false);
    Settings::SetIsMusicOn(true);
    EXPECT_EQ(source()->clip->path(), "Music/z");
}

TEST_F(MusicPlayerTest, APlayerInALaterSceneRemovesItselfAndTheMusicGoesOn) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    RandomAudiotrackPlayer* first = player();
    run(0.5);
    const auto playing = source()->clip;
    for (const char* name : {"GameRotateTiles", "Menu"}) {
        ASSERT_TRUE(e.loadSceneNow(name));
        // Gives the newcomer's removal a frame to take effect before players are counted.
        e.step();
        EXPECT_EQ(players(), 1u) << name;
    }
    EXPECT_EQ(player(), first);
    // Just over half a second has passed and the shortest track lasts 1 s, so no change is due and
    // the clip must be the same.
    EXPECT_EQ(source()->clip, playing);
    EXPECT_TRUE(source()->isPlaying());
    EXPECT_EQ(plays.size(), 1u) << "the newcomers never played";
    EXPECT_EQ(Settings::onMusicSettingChanged.Count(), listenersBefore + 1) << "and never listened";
}

TEST_F(MusicPlayerTest, DestroyedPlayerStopsListeningAndEndsItsTrackChange) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(0.1);
    e.destroy(player()->object());
    e.step();
    EXPECT_EQ(Settings::onMusicSettingChanged.Count(), listenersBefore);
    EXPECT_EQ(e.routineCount(), 0u);
    // If the player still listened, this off and on would start a track that the run below would
    // collect.
    Settings::SetIsMusicOn(false);
    Settings::SetIsMusicOn(true);
    run(0.5);
    EXPECT_EQ(plays.size(), 1u);
}

TEST_F(MusicPlayerTest, NoTracksIsAllowedAndSilent) {
    scenes->tracks.clear();
    engine::LogCapture errors;
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    run(1);
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(errors.texts(engine::LogLevel::Error).empty()) << "tracks may be empty";
}

TEST_F(MusicPlayerTest, PlayOnAwakeOffWaitsForTheSwitch) {
    ASSERT_TRUE(e.loadSceneNow("Menu"));
    // The scene's player has to go first, or the second one would remove itself as a newcomer.
    e.destroy(player()->object());
    e.step();
    collect();
    engine::Object& o = e.createObject("Music");
    // Inactive until playOnAwake is cleared, since the flag matters at the moment the player
    // wakes.
    o.setActive(false);
    o.addComponent<engine::AudioSource>();
    auto& second = o.addComponent<RandomAudiotrackPlayer>();
    second.SetTracks(scenes->tracks);
    setField(second, "playOnAwake", false);
    o.setActive(true);
    collect();
    const size_t before = plays.size();
    run(1);
    EXPECT_EQ(plays.size(), before);
    Settings::SetIsMusicOn(false);
    Settings::SetIsMusicOn(true);
    run(0.05);
    EXPECT_EQ(plays.size(), before + 1);
}

}  // namespace
