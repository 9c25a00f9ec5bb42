#include "engine/sdl/sdl_runtime.h"

#include <SDL.h>

#include <cstring>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/assets/json_scene_source.h"
#include "engine/assets/resource_store.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/render_loaders.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_file_reader.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_render_device.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_loaders.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// The UI font, a resource like any other.
constexpr const char* kUiFont = "Fonts/DejaVuSans";

bool invisibleVideoDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}
}  // namespace

struct SdlRuntime::Pump {
    SdlInputTranslator translator;
};

SdlRuntime::SdlRuntime(const RuntimeConfig& config) : config_(config) {}

std::unique_ptr<SdlRuntime> SdlRuntime::create(const RuntimeConfig& config, std::string& error,
                                               Failure& failure) {
    failure = Failure::None;
    std::unique_ptr<SdlRuntime> rt(new SdlRuntime(config));
    if (!rt->start(error, failure)) return nullptr;
    return rt;
}

bool SdlRuntime::start(std::string& error, Failure& failure) {
    pump_ = std::make_unique<Pump>();
    // SDL must not turn touches into mouse events: Input makes its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    if (config_.headless) {
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL: ") + SDL_GetError();
            failure = Failure::Other;
            return false;
        }
        sdlStarted_ = true;
        device_ = SdlRenderDevice::headless(config_.size, error);
        if (!device_) {
            failure = Failure::Other;
            return false;
        }
    } else {
        const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ||
            (!driverChosen && invisibleVideoDriver())) {
            error = "no display to open a window on (run with --headless to play without one)";
            failure = Failure::NoDisplay;
            if (SDL_WasInit(0)) SDL_Quit();
            return false;
        }
        sdlStarted_ = true;
        // Software drawing straight into the window surface: small, quick to start, and
        // idle costs nothing because unchanged frames are not presented.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, config_.size.x, config_.size.y,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            failure = Failure::Other;
            return false;
        }
        SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) renderer = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer) {
            error = std::string("cannot draw into the window: ") + SDL_GetError();
            failure = Failure::Other;
            return false;
        }
        device_ = SdlRenderDevice::onRenderer(renderer, error);
        if (!device_) {
            failure = Failure::Other;
            return false;
        }
    }
    assemble();
    return true;
}

void SdlRuntime::assemble() {
    files_ = std::make_unique<SdlFileReader>(config_.assetsDir);
    engine_ = std::make_unique<Engine>();
    engine_->setFixedStep(config_.fixedStep);
    Engine& e = *engine_;

    resources_ = &e.addSubsystem(std::make_unique<ResourceStore>(*files_));
    resources_->setEngine(&e);
    input_ = &e.addSubsystem(std::make_unique<Input>());
    input_->setTouchSupported(!config_.headless && SDL_GetNumTouchDevices() > 0);
    ui_ = &e.addSubsystem(std::make_unique<UISystem>());
    e.addSubsystem(std::make_unique<Physics2D>(e));

    std::unique_ptr<AudioDevice> audioDevice;
    if (!config_.headless) audioDevice = SdlAudioDevice::open();
    auto& audio = e.addSubsystem(std::make_unique<AudioSystem>(std::move(audioDevice)));
    auto& ads = e.addSubsystem(std::make_unique<SimulatedAdsSdk>());
    render_ = &e.addSubsystem(std::make_unique<RenderSystem>(e, *device_));
    render_->addOverlay(*ui_);
    render_->addOverlay(ads);

    registerRenderLoaders(*resources_, *device_);
    registerUiLoaders(*resources_);
    registerAudioLoaders(*resources_, audio);
    if (auto font = resources_->load<Font>(kUiFont)) {
        ui_->setDefaultFont(font);
        ads.setFont(std::vector<std::uint8_t>(font->bytes().begin(), font->bytes().end()));
    }
    e.setSceneSource(std::make_unique<JsonSceneSource>(*files_, resources_));
}

SdlRuntime::~SdlRuntime() {
    engine_.reset();
    files_.reset();
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool SdlRuntime::pumpEvents() {
    bool open = true;
    SDL_Event ev;
    glm::ivec2 windowSize = config_.size, drawable = device_->outputSize();
    if (window_) SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: paused_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        paused_ = false;
                        render_->invalidate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        render_->invalidate();
                        if (window_) SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
                        drawable = device_->outputSize();
                        break;
                    default: break;
                }
                break;
            default: pump_->translator.translate(ev, *input_, windowSize, drawable); break;
        }
    }
    return open;
}

void SdlRuntime::waitForEvents(int maxMillis) { SDL_WaitEventTimeout(nullptr, maxMillis); }

}  // namespace engine
