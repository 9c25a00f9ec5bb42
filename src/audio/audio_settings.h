#pragma once
// Audio::Settings: the player's two audio switches, music and sound effects.
//
// Both persist in the preference store under "music" and "sound" (1 = on, 0 = off; any
// non-zero value reads as on; an absent key reads as on, so a fresh install starts with
// both on). They are read lazily, at the first get of either switch, and never again in the
// process. A setter that changes a switch writes exactly 1 or 0 at once and then calls the
// switch's listeners, synchronously, before it returns; setting a switch to the value it
// already has writes nothing and tells nobody. Main thread only.
#include "src/input/multicast_event.h"

namespace Audio {

class Settings {
public:
    static bool IsMusicOn();
    static void SetIsMusicOn(bool value);
    static bool IsSoundOn();
    static void SetIsSoundOn(bool value);

    // Called after every change of the switch; listeners read the new value through the
    // getter. Add a receiver's method, and remove an equal one when the receiver goes away.
    static MulticastEvent<> onMusicSettingChanged;
    static MulticastEvent<> onSoundSettingChanged;

    // Forgets the cached switches, so the next get reads the store again (tests only;
    // the listeners stay).
    static void ResetForTests();

private:
    static void Load();

    static bool areSettingsLoaded;
    static bool isMusicOn;
    static bool isSoundOn;
};

}  // namespace Audio
