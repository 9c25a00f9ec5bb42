#include "engine/sdl/sdl_app.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/automation/frame_driver.h"
#include "engine/automation/script_runner.h"
#include "engine/core/active_scene.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/reflect/type_registry.h"
#include "engine/sdl/sdl_runtime.h"
#include "engine/sdl/web_main_loop.h"

#ifndef PT_INSTALL_DATADIR
#define PT_INSTALL_DATADIR ""
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

bool looksLikeAssets(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "scenes", ec) || fs::is_directory(p / "resources", ec);
}

fs::path executableFolder() {
    if (char* base = SDL_GetBasePath()) {
        fs::path p(base);
        SDL_free(base);
        return p;
    }
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// The platform SDL was built for: a phone build behaves as on a phone without --platform.
RuntimePlatform platformOfThisBuild() {
    const std::string_view name = SDL_GetPlatform();
    if (name == "Android") return RuntimePlatform::Android;
    if (name == "iOS") return RuntimePlatform::IPhone;
    return RuntimePlatform::Other;
}

// Frame pacing without vsync: while something moves, one frame every 60th of a second.
constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace

std::string findAssetsFolder(const Options& options) {
    if (!options.assetsDir.empty())
        return looksLikeAssets(options.assetsDir) ? fs::absolute(options.assetsDir).string() : "";
    const fs::path exe = executableFolder();
    const fs::path candidates[] = {exe / "assets", exe / ".." / "assets",
                                   exe / ".." / "share" / "picture-tiles",
                                   fs::path(PT_INSTALL_DATADIR)};
    for (const fs::path& c : candidates)
        if (!c.empty() && looksLikeAssets(c)) return fs::weakly_canonical(c).string();
    return "";
}

int runApp(const Options& options, const AppHooks& hooks) {
    if (!options.logFile.empty()) log::openFile(options.logFile);
    if (options.seed)
        random::seed(*options.seed);
    else
        random::seedFromOS();
    if (options.platform)
        app::setPlatform(*options.platform);
    else
        app::setPlatform(platformOfThisBuild());
#ifdef __EMSCRIPTEN__
    web::applyPlatformRules(options.platform.has_value());
#endif
    if (!options.dataDir.empty()) paths::setDataDir(options.dataDir);
    if (!options.cacheDir.empty()) paths::setCacheDir(options.cacheDir);

    // A script is read whole before anything starts, so a bad one costs nothing.
    std::unique_ptr<FrameDriver> driver;
    if (!options.script.empty()) {
        std::string error;
        driver = makeScriptDriver(options.script, error);
        if (!driver) {
            std::fprintf(stderr, "picture-tiles: %s\n", error.c_str());
            return 2;
        }
    }

    const std::string assets = findAssetsFolder(options);
    if (assets.empty()) {
        std::fprintf(stderr, "picture-tiles: no assets folder found%s%s\n",
                     options.assetsDir.empty() ? "" : " at ", options.assetsDir.c_str());
        return 1;
    }

    registerEngineTypes(TypeRegistry::shared());
    if (hooks.registerTypes) hooks.registerTypes();

    const fs::path data = paths::dataDir();
    if (!data.empty()) Preferences::shared().open(data / "preferences.json");

    log::info("assets folder: " + assets);

    RuntimeConfig config;
    config.headless = options.headless;
    config.size = {options.width, options.height};
    config.assetsDir = assets;
    config.fixedStep = options.fixedStep();
    // A script's screen points must mean the same on every run: scripted runs neither
    // restore nor store the window's size and place.
    config.rememberWindow = !options.headless && !driver;
#ifdef __EMSCRIPTEN__
    config.rememberWindow = false;  // a page has no window to place: the canvas fills it
#endif
    config.sizeGiven = options.sizeGiven;
    config.safeArea = options.safeArea;
    if (hooks.earlyPictures && !options.headless)
        config.earlyPictures = hooks.earlyPictures(options.scene);
    std::string error;
    SdlRuntime::Failure failure{};
    std::unique_ptr<SdlRuntime> runtime = SdlRuntime::create(config, error, failure);
    if (!runtime) {
        std::fprintf(stderr, "picture-tiles: %s\n", error.c_str());
        return 1;
    }
    Engine& engine = runtime->engine();
    if (hooks.started) hooks.started(engine);
    if (!engine.loadSceneNow(options.scene)) {
        std::fprintf(stderr, "picture-tiles: the scene \"%s\" could not be loaded\n",
                     options.scene.c_str());
        if (hooks.stopping) hooks.stopping(engine);
        return 1;
    }
    // A player's window opens links in the desktop's browser; headless and scripted runs
    // only log them.
    if (!options.headless && !driver)
        app::setUrlOpener([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0)
                log::error("cannot open " + url + ": " + SDL_GetError());
        });

    app::clearQuit();
#ifdef __EMSCRIPTEN__
    web::startMainLoop({std::move(runtime), std::move(driver), options.maxFrames, options.script});
    return 0;  // the browser runs the frames from here on
#endif
    std::uint64_t frames = 0;
    int code = 0;
    // One frame of the run: the script's input and checks around the engine's step.
    const FrameLoop::StepFn step = [&](double realSeconds, double idleSeconds) {
        if (driver) driver->beforeFrame(engine);
        engine.step(realSeconds, idleSeconds);
        if (driver) {
            driver->afterFrame(engine);
            if (driver->finished()) {
                code = driver->exitCode();
                return false;
            }
        }
        if (engine.quitRequested()) return false;
        if (options.maxFrames && ++frames >= *options.maxFrames) {
            if (driver) {
                // A script cut short proves nothing: report it rather than pass.
                std::fprintf(
                    stderr, "picture-tiles: %s: the script had not finished after %llu frames\n",
                    options.script.c_str(), static_cast<unsigned long long>(*options.maxFrames));
                code = 1;
            }
            return false;
        }
        return true;
    };
    FrameLoop::Settings loop;
    // Only a player's window sleeps while nothing is due: fixed steps, scripts and frame
    // budgets step every frame so that they repeat exactly and end.
    loop.waitWhenIdle = !runtime->headless() && !driver && engine.fixedStep() == 0 &&
                        !options.maxFrames;
    loop.frameSeconds = runtime->headless() ? 0.0 : kFrameSeconds;
    loop.pauseWhenHidden = !driver;
    FrameLoop(engine, *runtime, loop).run(step);
    app::setUrlOpener(nullptr);
    if (hooks.stopping) hooks.stopping(engine);
    runtime.reset();
    log::closeFile();
    return code;
}

}  // namespace engine
