#pragma once
// BuildSettings: the values supplied with the build that the app shell needs: the makers'
// publisher name in the Android store, their website and Patreon account, the game's package
// identifier, and the ad unit identifiers (banner and interstitial, for Android and iOS).
//
// They live in one file, resources/Settings/build_settings.json, read through the engine's
// resource store (so an Android package is read the same way) at the first Get() of the
// process:
//
//     { "publisherName": "Rouse Games", "website": "www.example.com",
//       "patreonAccount": "rousegames", "packageId": "com.example.picturetiles",
//       "adUnits": { "android": { "banner": "...", "interstitial": "..." },
//                    "ios":     { "banner": "...", "interstitial": "..." } } }
//
// A missing file, a file that is not such a JSON object, or a key that is missing, empty,
// of the wrong type or not well formed is logged as an error naming the file and the key;
// the settings concerned stay empty and whoever needs them does nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.h"

namespace engine {
class Engine;
}

struct BuildSettings {
    struct AdUnits {
        std::string banner;
        std::string interstitial;
    };

    std::string publisherName;   // any text; URL-encoded where it is used
    std::string website;         // a host name: letters, digits, '.' and '-'
    std::string patreonAccount;  // the account's name on the service
    std::string packageId;       // the Android package: letters, digits, '_' and '.'
    AdUnits android;
    AdUnits ios;

    // The resource path of the file and its name in messages.
    static constexpr const char* kResourcePath = "Settings/build_settings";
    static constexpr const char* kFileName = "resources/Settings/build_settings.json";

    // Reads `text`; every problem is appended as one line naming `fileName` (and the key).
    static BuildSettings Parse(std::string_view text, const std::string& fileName,
                               std::vector<std::string>& problems);

    // The settings of this run, read from the resource store of `engine` at the first call
    // (problems logged then, once); later calls return the same values. Without an engine or
    // a store nothing is read yet and empty settings are returned.
    static const BuildSettings& Get(const engine::Engine* engine);
    // The ad units of the build for `platform`: iOS on iPhone, Android elsewhere (desktops
    // stand in for the Android build).
    const AdUnits& AdUnitsFor(engine::RuntimePlatform platform) const;

    // Forgets what was read, so the next Get() reads again (tests only).
    static void ResetForTests();
};
