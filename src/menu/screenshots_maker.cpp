/*
 * Saves the screen to a PNG file on the P key and announces it with a log line, a share call and a
 * sound. update() polls the key and calls MakeScreenshot(), which needs a render system and a data
 * folder, picks a name not yet in use, captures, and announces only a capture that succeeded.
 */
#include "src/menu/screenshots_maker.h"

#include <chrono>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "src/framework/run_instance.h"

engine::Ref<ScreenshotsMaker> ScreenshotsMaker::instance;

ENGINE_DEFINE_COMPONENT(ScreenshotsMaker)
void ScreenshotsMaker::describe(engine::ClassBuilder<ScreenshotsMaker>& c) {
    c.field("superSize", &ScreenshotsMaker::superSize);
    c.field("audioMakeScreenshot", &ScreenshotsMaker::audioMakeScreenshot);
}

std::string ScreenshotsMaker::ScreenshotFileName(const std::filesystem::path& dataDir,
                                                 glm::ivec2 screenPixels, const std::tm& t,
                                                 int copy) {
    char stamp[32];
    // std::tm counts years from 1900 and months from 0, hence the additions: tm_mon 2 with tm_mday
    // 5 prints 0305.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    const std::string suffix = copy > 1 ? "_" + std::to_string(copy) : std::string();
    return dataDir.string() + "/" + std::to_string(screenPixels.x) + "_" +
           std::to_string(screenPixels.y) + "_" + stamp + suffix + ".png";
}

std::string ScreenshotsMaker::FreeScreenshotFileName(const std::filesystem::path& dataDir,
                                                     glm::ivec2 screenPixels, const std::tm& t) {
    // Needs no upper limit, since each pass tries a new name and the folder holds a finite number
    // of files. Nothing is created here; the capture writes the file.
    for (int copy = 1;; ++copy) {
        std::string file = ScreenshotFileName(dataDir, screenPixels, t, copy);
        // A name that cannot even be looked at counts as free: the capture says why it
        // cannot write there.
        if (!engine::files::exists(file)) return file;
    }
}

void ScreenshotsMaker::awake() {
    KeepFirstInstanceForRun(instance, *this);
}

void ScreenshotsMaker::update() {
    engine::Engine* e = engine();
    // Without an engine or an input subsystem the key is not polled.
    const engine::Input* input = e ? e->subsystem<engine::Input>() : nullptr;
    if (input && input->keyDown(engine::Key::P)) MakeScreenshot();
}

void ScreenshotsMaker::MakeScreenshot() {
    auto* render = engine()->subsystem<engine::RenderSystem>();
    if (!render) {
        engine::log::error("ScreenshotsMaker: no render system to take a screenshot with");
        return;
    }
    const std::filesystem::path dir = engine::paths::dataDir();
    if (dir.empty()) {
        engine::log::error("ScreenshotsMaker: no data folder to save the screenshot in");
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills a std::tm owned by this call, where localtime would return shared static storage.
    localtime_r(&now, &local);
    // The name carries the output size, not the size of the capture: with superSize 2, an 800 by
    // 600 screen is still named 800_600.
    const std::string file = FreeScreenshotFileName(dir, render->outputSize(), local);
    // The render system reports a capture that fails; success is what gets announced.
    if (!render->saveScreenshot(file, superSize < 1 ? 1 : superSize)) return;
    engine::log::info("Screenshot saved to " + file);
    engine::app::shareSavedFile(file);
    PlayShutterSound();
}

void ScreenshotsMaker::PlayShutterSound() {
    // The clip is optional; without one the screenshot is saved silently.
    if (!audioMakeScreenshot) return;
    engine::AudioSource* source = nullptr;
    // Any active source will do, as the clip is handed to PlayOneShot. A return ends the visit to
    // one object only, so source doubles as the found flag that makes later visits do nothing.
    engine()->forEachObject([&](engine::Object& o) {
        if (source) return;
        for (engine::AudioSource* s : o.getComponents<engine::AudioSource>())
            if (s->isActiveAndEnabled()) {
                source = s;
                break;
            }
    });
    if (source) source->PlayOneShot(audioMakeScreenshot, 1.0f);
}
