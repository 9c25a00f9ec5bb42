// The two audio switches against the preference store: lazy reading, absent = on, writes of
// exactly 1 or 0 only on change, and the change listeners.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/preferences.h"
#include "src/audio/audio_settings.h"

namespace {

using Audio::Settings;

// Drives the static audio switches against the process-wide preference store, then checks both the
// stored values and a log of listener calls. The fixture empties the store and resets the switches
// before it subscribes, so no case sees values cached by an earlier one. Each handler reads its
// switch back while it is called, so an entry such as "music off" also proves that the new state
// is in place before listeners run.
struct Listener {
    std::vector<std::string> calls;
    void Music() { calls.push_back("music " + std::string(Settings::IsMusicOn() ? "on" : "off")); }
    void Sound() { calls.push_back("sound " + std::string(Settings::IsSoundOn() ? "on" : "off")); }
};

class AudioSettingsTest : public testing::Test {
protected:
    AudioSettingsTest() {
        store().close();  // in memory and empty: a fresh install
        Settings::ResetForTests();
        Settings::onMusicSettingChanged.Add(&listener, &Listener::Music);
        Settings::onSoundSettingChanged.Add(&listener, &Listener::Sound);
    }
    ~AudioSettingsTest() override {
        // The events are static and outlive the fixture, so the handlers must go before the
        // listener member they point to is destroyed.
        Settings::onMusicSettingChanged.Remove(&listener, &Listener::Music);
        Settings::onSoundSettingChanged.Remove(&listener, &Listener::Sound);
        Settings::ResetForTests();
        store().close();
    }
    static engine::Preferences& store() { return engine::Preferences::shared(); }
    Listener listener;
};

TEST_F(AudioSettingsTest, FreshInstallHasBothOnAndWritesNothing) {
    EXPECT_TRUE(Settings::IsMusicOn());
    EXPECT_TRUE(Settings::IsSoundOn());
    Settings::SetIsMusicOn(true);
    Settings::SetIsSoundOn(true);
    EXPECT_TRUE(store().values().empty());
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(AudioSettingsTest, AnyNonZeroValueReadsOnAndChangesAreWrittenAsOneOrZero) {
    // Both values go in before the first get, since later writes to the store would not be seen.
    store().setInt("music", 7);
    store().setInt("sound", 0);
    EXPECT_TRUE(Settings::IsMusicOn());
    EXPECT_FALSE(Settings::IsSoundOn());

    Settings::SetIsMusicOn(false);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(store().getInt("music", -1), 0);
    Settings::SetIsMusicOn(true);
    EXPECT_EQ(store().getInt("music", -1), 1);
    Settings::SetIsSoundOn(true);
    EXPECT_EQ(store().getInt("sound", -1), 1);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"music off", "music on", "sound on"}));
}

TEST_F(AudioSettingsTest, SettingTheCurrentValueWritesNothingAndTellsNobody) {
    store().setInt("sound", 0);
    Settings::SetIsSoundOn(false);
    Settings::SetIsMusicOn(true);
    // The one entry is the "sound" key put there by the test itself; setting music to on, its
    // state when absent, adds no key.
    EXPECT_EQ(store().values().size(), 1u);
    EXPECT_EQ(store().getInt("sound", -1), 0);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(AudioSettingsTest, EachSwitchLeavesTheOtherAlone) {
    Settings::SetIsSoundOn(false);
    EXPECT_FALSE(store().hasKey("music"));
    EXPECT_TRUE(Settings::IsMusicOn());
    Settings::SetIsMusicOn(false);
    EXPECT_FALSE(Settings::IsSoundOn());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"sound off", "music off"}));
}

// Both switches are read at the first get of either, and never again in the process.
TEST_F(AudioSettingsTest, StoreIsReadOnceAtTheFirstGet) {
    store().setInt("sound", 0);
    // Asking for music also caches sound as 0, which is why sound still reads off after the store
    // changes to 1.
    EXPECT_TRUE(Settings::IsMusicOn());
    store().setInt("sound", 1);
    store().setInt("music", 0);
    EXPECT_FALSE(Settings::IsSoundOn());
    EXPECT_TRUE(Settings::IsMusicOn());
}

TEST_F(AudioSettingsTest, ListenerRemovedWithAnEqualHandlerIsNotCalledAgain) {
    Settings::onMusicSettingChanged.Remove(&listener, &Listener::Music);
    Settings::SetIsMusicOn(false);
    EXPECT_TRUE(listener.calls.empty());
    Settings::onMusicSettingChanged.Add(&listener, &Listener::Music);  // for the fixture's Remove
}

}  // namespace
