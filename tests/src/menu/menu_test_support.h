#pragma once
// Shared by the menu, ads and audio tests: a throw-away assets folder with the build
// settings file, an engine whose resource store reads it, and clean process-wide state
// (platform, quit request, settings cache) around every test.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/resource_store.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/file_reader.h"
#include "engine/reflect/type_registry.h"
#include "src/menu/build_settings.h"
#include "src/menu/menu_types.h"
#include "tests/support/temp_folder.h"

namespace menutest {

inline constexpr const char* kSettings = R"({
  "publisherName": "Rouse Gämes & Co",
  "website": "www.makers.example",
  "patreonAccount": "makers",
  "packageId": "com.makers.tiles",
  "adUnits": {
    "android": { "banner": "android-banner", "interstitial": "android-interstitial" },
    "ios": { "banner": "ios-banner", "interstitial": "ios-interstitial" } } })";

// A fresh folder under /tmp, removed with everything in it afterwards.
class TempFolder : public test_support::TempFolder {
public:
    TempFolder() : test_support::TempFolder("pt-menu") {}
};

// Resets the process-wide state the app shell reads, before and after a test.
struct CleanAppState {
    CleanAppState() { reset(); }
    ~CleanAppState() { reset(); }
    static void reset() {
        engine::app::setPlatform(engine::RuntimePlatform::Other);
        engine::app::clearQuit();
        BuildSettings::ResetForTests();
    }
};

// An engine with a resource store on a temporary assets folder that holds `settings` as
// the build settings file (none when empty).
struct EngineWithSettings : CleanAppState {
    explicit EngineWithSettings(const std::string& settings = kSettings) {
        RegisterMenuTypes(engine::TypeRegistry::shared());
        if (!settings.empty()) assets.write(BuildSettings::kFileName, settings);
        e.setFixedStep(1.0 / 60);
        store = &e.addSubsystem(std::make_unique<engine::ResourceStore>(files));
        store->setEngine(&e);
    }
    // Steps whole frames for `seconds` of (fixed-step) time.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) e.step();
    }

    TempFolder assets;
    engine::DiskFileReader files{assets.root()};
    engine::Engine e;
    engine::ResourceStore* store = nullptr;
};

}  // namespace menutest
