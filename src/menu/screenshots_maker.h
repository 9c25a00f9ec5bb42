#pragma once
// ScreenshotsMaker: a developer tool. While it lives, the P key saves the screen as
// "<width>_<height>_<yyyyMMddHHmmss>.png" (screen pixels, local time) into the persistent
// data folder, superSize times as large as the screen, logs "Screenshot saved to <file>" and
// plays audioMakeScreenshot once through an audio source of the scene (whatever the sound
// switch says). A screenshot never replaces another: when that name is taken (a second
// one within the same second), "_2", "_3", ... goes before ".png".
//
// One instance lives for the whole run: the first one keeps its object across scene loads,
// later ones destroy their own object at creation.
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"

class ScreenshotsMaker : public engine::Component {
    ENGINE_COMPONENT(ScreenshotsMaker, engine::Component)
public:
    int superSize = 1;  // resolution factor of the capture (values below 1 count as 1)
    std::shared_ptr<engine::AudioClip> audioMakeScreenshot;

    // dataDir / "<w>_<h>_<yyyyMMddHHmmss>.png" for a screen of `screenPixels` at `localTime`;
    // for a `copy` above 1, "<w>_<h>_<yyyyMMddHHmmss>_<copy>.png".
    static std::string ScreenshotFileName(const std::filesystem::path& dataDir,
                                          glm::ivec2 screenPixels, const std::tm& localTime,
                                          int copy = 1);
    // The first of those names, copy 1 up, that names no file yet.
    static std::string FreeScreenshotFileName(const std::filesystem::path& dataDir,
                                              glm::ivec2 screenPixels, const std::tm& localTime);
    // The live instance, or nullptr.
    static ScreenshotsMaker* Instance() { return instance.get(); }

protected:
    void awake() override;
    void update() override;

private:
    void MakeScreenshot();
    void PlayShutterSound();

    static engine::Ref<ScreenshotsMaker> instance;
};
