// The music and sound toggle buttons: labels that follow their switch whoever changes it,
// clicks that flip the switch (and the music with it), and listeners removed on destroy.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/audio/audio_settings.h"
#include "src/audio/music_toggle_button.h"
#include "src/audio/random_audiotrack_player.h"
#include "src/audio/sound_toggle_button.h"
#include "tests/support/temp_folder.h"

namespace {

using Audio::Settings;

// Builds toggle buttons in a live engine, clicks them and compares the label text, the stored
// value and the state of the music. A click goes from the button to the toggle's method by name,
// on to the shared settings, and back to the labels through the change events. Settings and store
// belong to the whole process, so the fixture resets both around each case. Cases that check
// removal destroy the objects and step the engine before they count listeners.
class ToggleButtonsTest : public testing::Test {
protected:
    ToggleButtonsTest() {
        engine::Preferences::shared().close();
        Settings::ResetForTests();
        e.setFixedStep(1.0 / 60);
        e.addSubsystem(std::make_unique<engine::AudioSystem>());
        // Counts taken before any toggle exists let the cases check differences, whatever else in
        // the process is subscribed.
        musicBefore = Settings::onMusicSettingChanged.Count();
        soundBefore = Settings::onSoundSettingChanged.Count();
    }
    ~ToggleButtonsTest() override {
        Settings::ResetForTests();
        engine::Preferences::shared().close();
    }
    // A button object with a label child and the toggle T, clicks bound to `call`.
    template <class T>
    engine::Object& toggle(const std::string& name, const char* call) {
        engine::Object& o = e.createObject(name);
        // The object stays inactive while it is put together, so the toggle first becomes active
        // with its button, label and click binding in place.
        o.setActive(false);
        auto& button = o.addComponent<engine::Button>();
        // The placeholder matches no real label, so a toggle that never writes its text is
        // noticed.
        e.createObject("Label", &o).addComponent<engine::Text>().text = "?";
        auto& t = o.addComponent<T>();
        // The method is bound by its name as text, so the name passed must be one that T offers:
        // ToggleMusic or ToggleSound.
        button.onClick.push_back({engine::Ref<engine::Component>(&t), call});
        o.setActive(true);
        return o;
    }
    static std::string label(engine::Object& o) {
        // Index 0 is the label because toggle creates no other child; use this only on objects
        // made there.
        return o.child(0)->getComponent<engine::Text>()->text;
    }
    static void click(engine::Object& o) { o.getComponent<engine::Button>()->click(); }

    engine::Engine e;
    size_t musicBefore = 0, soundBefore = 0;
};

TEST_F(ToggleButtonsTest, LabelsShowTheSwitchesAndClicksFlipThemAndTheStore) {
    // Must come before the toggles are built: the first get of either switch caches both.
    engine::Preferences::shared().setInt("sound", 0);
    engine::Object& music = toggle<Audio::MusicToggleButton>("BtnMusic", "ToggleMusic");
    engine::Object& sound = toggle<Audio::SoundToggleButton>("BtnSound", "ToggleSound");
    EXPECT_EQ(label(music), "Music ON");
    EXPECT_EQ(label(sound), "Sound OFF");

    click(music);
    EXPECT_EQ(label(music), "Music OFF");
    EXPECT_EQ(engine::Preferences::shared().getInt("music", -1), 0);
    click(sound);
    EXPECT_EQ(label(sound), "Sound ON");
    EXPECT_EQ(engine::Preferences::shared().getInt("sound", -1), 1);
    EXPECT_EQ(label(music), "Music OFF") << "each toggle follows its own switch only";
}

TEST_F(ToggleButtonsTest, LabelsFollowChangesMadeElsewhere) {
    engine::Object& a = toggle<Audio::MusicToggleButton>("A", "ToggleMusic");
    engine::Object& b = toggle<Audio::MusicToggleButton>("B", "ToggleMusic");
    // Only a is clicked, so b can learn of the change only through the event.
    click(a);
    EXPECT_EQ(label(b), "Music OFF");
    Settings::SetIsMusicOn(true);
    EXPECT_EQ(label(a), "Music ON");
    EXPECT_EQ(label(b), "Music ON");
}

TEST_F(ToggleButtonsTest, TheMusicToggleStartsAndStopsTheMusicAndTheSoundToggleNeverTouchesIt) {
    engine::Object& player = e.createObject("Music");
    // Held inactive until the tracks are set, so the player has something to play when it wakes.
    player.setActive(false);
    auto& source = player.addComponent<engine::AudioSource>();
    player.addComponent<Audio::RandomAudiotrackPlayer>().SetTracks(
        {std::make_shared<engine::AudioClip>(30.0)});
    player.setActive(true);
    engine::Object& music = toggle<Audio::MusicToggleButton>("BtnMusic", "ToggleMusic");
    engine::Object& sound = toggle<Audio::SoundToggleButton>("BtnSound", "ToggleSound");
    ASSERT_TRUE(source.isPlaying());
    const auto track = source.clip;

    // Two clicks take sound off and on again, so both directions are tried against the running
    // music.
    click(sound);
    click(sound);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip, track);
    click(music);
    // No step lies between click and check: the music stops and starts within the click itself.
    EXPECT_FALSE(source.isPlaying());
    click(music);
    EXPECT_TRUE(source.isPlaying());
    e.destroy(player);
    e.step();
}

TEST_F(ToggleButtonsTest, DestroyedTogglesStopListening) {
    engine::Object& music = toggle<Audio::MusicToggleButton>("BtnMusic", "ToggleMusic");
    engine::Object& sound = toggle<Audio::SoundToggleButton>("BtnSound", "ToggleSound");
    EXPECT_EQ(Settings::onMusicSettingChanged.Count(), musicBefore + 1);
    EXPECT_EQ(Settings::onSoundSettingChanged.Count(), soundBefore + 1);
    e.destroy(music);
    e.destroy(sound);
    e.step();
    EXPECT_EQ(Settings::onMusicSettingChanged.Count(), musicBefore);
    EXPECT_EQ(Settings::onSoundSettingChanged.Count(), soundBefore);
    Settings::SetIsMusicOn(false);  // nobody left to call
    Settings::SetIsSoundOn(false);
}

TEST_F(ToggleButtonsTest, AToggleWithoutALabelStillFlipsTheSwitch) {
    engine::Object& o = e.createObject("Bare");
    auto& t = o.addComponent<Audio::SoundToggleButton>();
    // There is no button here, so the method is called directly; with an empty store sound begins
    // on, and one flip turns it off.
    t.ToggleSound();
    EXPECT_FALSE(Settings::IsSoundOn());
    e.destroy(o);
    e.step();
}

TEST_F(ToggleButtonsTest, SwitchesTurnedOffInOneRunAreOffInTheNext) {
    const test_support::TempFolder folder("pt-toggles");
    const std::filesystem::path& dir = folder.path();
    // Opened before any switch is read, so the first get made by the toggles already uses this
    // file.
    engine::Preferences::shared().open(dir / "preferences.json");
    engine::Object& music = toggle<Audio::MusicToggleButton>("BtnMusic", "ToggleMusic");
    engine::Object& sound = toggle<Audio::SoundToggleButton>("BtnSound", "ToggleSound");
    click(music);
    click(sound);
    e.destroy(music);
    e.destroy(sound);
    e.step();

    // The next run: a fresh process reads the store again.
    engine::Preferences::shared().close();
    // Drops the cached switches. Without it the labels below could come from memory and would
    // prove nothing about the file.
    Settings::ResetForTests();
    engine::Preferences::shared().open(dir / "preferences.json");
    engine::Object& music2 = toggle<Audio::MusicToggleButton>("BtnMusic", "ToggleMusic");
    engine::Object& sound2 = toggle<Audio::SoundToggleButton>("BtnSound", "ToggleSound");
    EXPECT_EQ(label(music2), "Music OFF");
    EXPECT_EQ(label(sound2), "Sound OFF");
    // Closes the store while the temporary folder still exists; the fixture's own close would come
    // after the folder object is gone.
    engine::Preferences::shared().close();
}

}  // namespace
