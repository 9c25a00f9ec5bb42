#include "engine/sdl/sdl_runtime.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>

#include "engine/ads/simulated_ads_sdk.h"
#include "engine/assets/json_scene_source.h"
#include "engine/assets/resource_store.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/background_audio_device.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/input/input.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/render_loaders.h"
#include "engine/render/render_system.h"
#include "engine/sdl/early_picture_decoder.h"
#include "engine/sdl/heap_policy.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_file_reader.h"
#include "engine/sdl/sdl_font_library.h"
#include "engine/sdl/sdl_image_library.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_render_device.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_loaders.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// The UI font, a resource like any other.
constexpr const char* kUiFont = "Fonts/DejaVuSans";
// The window icon, a file of the assets folder (painted by tools/icon).
constexpr const char* kWindowIcon = "resources/Icon/picture-tiles.png";
// The window class: what a desktop entry's StartupWMClass and the icon theme name match.
constexpr const char* kWindowClass = "picture-tiles";
#ifndef __EMSCRIPTEN__
// The UI font's file read on a thread while the window opens, made into the Font the store's
// loader would make of it; nullptr when it cannot be, and the store's own load of it reports.
std::shared_ptr<Font> readUiFont(const std::string& assetsDir) {
    SdlFileReader files(assetsDir);
    std::shared_ptr<Font> font;
    for (const std::string& ext : fontFileExtensions()) {
        const std::string file = std::string("resources/") + kUiFont + ext;
        if (!files.exists(file)) continue;
        std::string error;
        if (auto bytes = files.read(file, error)) font = makeFont(std::move(*bytes), error);
        break;
    }
    // This is the last SDL call of a thread SDL did not start: free the per-thread error
    // buffer SDL gave it, which SDL frees only for its own.
    SDL_TLSCleanup();
    return font;
}
#endif
// Moving or resizing sends a stream of events: the geometry is stored once it has been
// still this long (and at shutdown), not once per event.
constexpr Uint64 kGeometrySettleMillis = 500;
constexpr int kMinWindowSide = 16;

bool invisibleVideoDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}

long long overlapArea(const SDL_Rect& a, const SDL_Rect& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The stored window rectangle (frame top-left, client size) shrunk to fit the display it
// overlaps most and moved to lie wholly on it; one that overlaps none (its display is gone)
// is centred on the first display. `placed` says whether a place was stored at all.
void fitOnDisplays(SDL_Rect& rect, bool placed, const std::vector<SDL_Rect>& displays) {
    if (displays.empty()) return;
    const SDL_Rect* best = nullptr;
    long long bestArea = 0;
    if (placed)
        for (const SDL_Rect& d : displays)
            if (const long long area = overlapArea(rect, d); area > bestArea) {
                bestArea = area;
                best = &d;
            }
    const SDL_Rect& d = best ? *best : displays.front();
    rect.w = std::clamp(rect.w, kMinWindowSide, std::max(kMinWindowSide, d.w));
    rect.h = std::clamp(rect.h, kMinWindowSide, std::max(kMinWindowSide, d.h));
    if (best) {
        rect.x = std::clamp(rect.x, d.x, std::max(d.x, d.x + d.w - rect.w));
        rect.y = std::clamp(rect.y, d.y, std::max(d.y, d.y + d.h - rect.h));
    } else {
        rect.x = d.x + (d.w - rect.w) / 2;
        rect.y = d.y + (d.h - rect.h) / 2;
    }
}

std::vector<SDL_Rect> usableDisplayBounds() {
    std::vector<SDL_Rect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            out.push_back(r);
    }
    return out;
}

// The size of the window's frame on each side; zero where the platform does not say.
void frameBorders(SDL_Window* window, int& top, int& left) {
    int bottom = 0, right = 0;
    top = left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = 0;
}
}  // namespace

struct SdlRuntime::Pump {
    SdlInputTranslator translator;
};

SdlRuntime::SdlRuntime(const RuntimeConfig& config) : config_(config) {}

std::unique_ptr<SdlRuntime> SdlRuntime::create(const RuntimeConfig& config, std::string& error,
                                               Failure& failure) {
    failure = Failure::None;
    pinLargeBlocksToOwnMappings();
    std::unique_ptr<SdlRuntime> rt(new SdlRuntime(config));
    if (!rt->start(error, failure)) return nullptr;
    return rt;
}

bool SdlRuntime::start(std::string& error, Failure& failure) {
    pump_ = std::make_unique<Pump>();
    app::setVisible(true);  // a new run starts seen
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
#ifndef __EMSCRIPTEN__  // a browser page cannot start a helper
        // The first scene's pictures decode in a helper process while the window opens.
        if (!config_.earlyPictures.empty())
            early_ =
                std::make_unique<EarlyPictureDecoder>(config_.assetsDir, config_.earlyPictures);
#endif
        if (!openWindow(error, failure)) return false;
    }
    assemble();
    // The decoder (and the memory it shared with its helper) goes after the first frame.
    if (early_) early_->deliver(*resources_);
    // The icon is not part of the first frame: it is set once that is shown (pumpEvents).
    iconPending_ = window_ != nullptr;
    return true;
}

bool SdlRuntime::openWindow(std::string& error, Failure& failure) {
    // The window class, and the name SDL gives the desktop for the sound stream and the
    // screen-saver inhibition. An environment that sets the class already keeps its own.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, config_.title.c_str());

    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ||
        (!driverChosen && invisibleVideoDriver())) {
        error = "no display to open a window on (run with --headless to play without one)";
        failure = Failure::NoDisplay;
        if (SDL_WasInit(0)) SDL_Quit();
        return false;
    }
    sdlStarted_ = true;
    // Until here this process must have no second thread (see early_picture_decoder.h).
    if (early_) early_->collectInBackground();
#ifndef __EMSCRIPTEN__  // a browser page reads it when the engine is assembled
    try {
        earlyFont_ = std::async(std::launch::async, readUiFont, config_.assetsDir);
        // SDL_ttf loads meanwhile: the first font waits for it if it comes sooner
        // (sdl_font_library.h). SDL_image is not needed before the first frame (the menu's
        // pictures come decoded from the helper): it loads with the first picture decoded
        // here, the window's icon at the latest, so as not to compete with the window.
        librariesLoading_ = std::thread([] {
            std::string error;
            FontLibrary::get(error);
            SDL_TLSCleanup();  // a thread SDL did not start: free its error buffer
        });
    } catch (const std::system_error&) {
        // no thread to spare: the store reads it itself, and the libraries load when asked
    }
#endif

    SDL_Rect rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.size.x, config_.size.y};
    if (config_.rememberWindow) {
        const Preferences& prefs = Preferences::shared();
        const bool sized = !config_.sizeGiven && prefs.hasKey(kWindowW) && prefs.hasKey(kWindowH);
        const bool placed = prefs.hasKey(kWindowX) && prefs.hasKey(kWindowY);
        if (sized || placed) {
            if (sized) {
                rect.w = prefs.getInt(kWindowW);
                rect.h = prefs.getInt(kWindowH);
            }
            if (placed) {
                rect.x = prefs.getInt(kWindowX);
                rect.y = prefs.getInt(kWindowY);
            }
            fitOnDisplays(rect, placed, usableDisplayBounds());
        }
    }

    // Software drawing straight into the window surface: small, quick to start, and
    // idle costs nothing because unchanged frames are not presented.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(config_.title.c_str(), rect.x, rect.y, rect.w, rect.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        failure = Failure::Other;
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In a browser page the accelerated renderer (WebGL) draws at the device's pixel ratio;
    // SDL's software one would fill only part of a high-density canvas.
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
#else
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
#endif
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
    return true;
}

void SdlRuntime::setWindowIcon() {
    std::string error;
    const auto bytes = files_->read(kWindowIcon, error);
    if (!bytes) {
        // An assets folder of a test or a tool need not carry one.
        log::info(std::string("SdlRuntime: no window icon: ") + kWindowIcon + ": " + error);
        return;
    }
    const ImageLibrary* img = ImageLibrary::get(error);
    SDL_Surface* icon =
        img ? img->Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)
            : nullptr;
    if (!icon) {
        log::error(std::string("SdlRuntime: the window icon ") + kWindowIcon +
                   " cannot be read: " + (img ? std::string(IMG_GetError()) : error));
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlRuntime::toggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log::error(std::string("SdlRuntime: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Without a window manager SDL keeps the screen's size after leaving full screen: give
    // the window back the size it had.
    if (full && windowedSize_.x > 0) SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    log::info(full ? "window: windowed" : "window: full screen");
    render_->invalidate();
}

void SdlRuntime::windowChanged() {
    if (!window_ || !config_.rememberWindow) return;
    geometryPending_ = true;
    geometryChangedAt_ = SDL_GetTicks64();
}

void SdlRuntime::storeWindowGeometry(bool now) {
    if (!geometryPending_ || !window_) return;
    if (!now && SDL_GetTicks64() - geometryChangedAt_ < kGeometrySettleMillis) return;
    geometryPending_ = false;
    // Full screen and maximised are states of their own: the geometry kept is that of the
    // window the user sized, which SDL restores when leaving them.
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
        return;
    int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    frameBorders(window_, top, left);
    // The frame's corner, where a window manager puts a window asked for at (x, y): storing
    // the client's corner would move the window down by its title bar on every run.
    Preferences::shared().setInts(
        {{kWindowX, x - left}, {kWindowY, y - top}, {kWindowW, w}, {kWindowH, h}});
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
    // A key already held when the window opens must be released before it acts.
    if (!config_.headless) input_->forgetKeysSeenUp();
    ui_ = &e.addSubsystem(std::make_unique<UISystem>());
    e.addSubsystem(std::make_unique<Physics2D>(e));

    // The sound card opens on a thread of its own once the first frame is shown: opening it
    // takes tens of milliseconds, and failing to (no sound card) a hundred more, which would
    // otherwise compete with the scene and its first frame. Sounds asked for before then
    // wait. When it is done, an event wakes the loop to take it over.
    std::unique_ptr<AudioDevice> audioDevice;
#ifdef __EMSCRIPTEN__
    // A browser page has no threads: the page's audio opens here, at once.
    if (!config_.headless) {
        std::string error, note;
        audioDevice = SdlAudioDevice::open(SdlAudioDevice::kStreamAfterSeconds, error, note);
        if (!note.empty()) log::info(note);
        if (!audioDevice) log::info("audio: no audio device; running silently");
    }
#else
    if (!config_.headless) {
        auto opening = std::make_unique<BackgroundAudioDevice>(
            [](std::string& error, std::string& note) -> std::unique_ptr<AudioDevice> {
                return SdlAudioDevice::open(SdlAudioDevice::kStreamAfterSeconds, error, note);
            },
            [] {
                SDL_Event wake{};
                wake.type = SDL_USEREVENT;
                SDL_PushEvent(&wake);
                // This is the last SDL call of a thread SDL did not start: free the
                // per-thread error buffer SDL gave it, which SDL frees only for its own.
                SDL_TLSCleanup();
            },
            true);
        audioOpening_ = opening.get();
        audioDevice = std::move(opening);
    }
#endif
    auto& audio = e.addSubsystem(std::make_unique<AudioSystem>(std::move(audioDevice)));
    auto& ads = e.addSubsystem(std::make_unique<SimulatedAdsSdk>());
    render_ = &e.addSubsystem(std::make_unique<RenderSystem>(e, *device_));
    render_->addOverlay(*ui_);
    render_->addOverlay(ads);

    registerRenderLoaders(*resources_, *device_);
    registerUiLoaders(*resources_);
    registerAudioLoaders(*resources_, audio);
    if (earlyFont_.valid())
        if (std::shared_ptr<Font> early = earlyFont_.get()) resources_->adopt(kUiFont, early);
    if (auto font = resources_->load<Font>(kUiFont)) {
        ui_->setDefaultFont(font);
        ads.setFont(font);
    }
    e.setSceneSource(std::make_unique<JsonSceneSource>(*files_, resources_));

    // Window pixels to drawable pixels (a high-DPI window has more of the latter). SDL 2
    // reports no safe area of its own: a phone port fills it through the UISystem.
    float drawablePerWindow = 1;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0) drawablePerWindow = static_cast<float>(device_->outputSize().x) / w;
    }
    const ScreenInsets& in = config_.safeArea;
    ui_->setSafeAreaInsets({in.left * drawablePerWindow, in.top * drawablePerWindow,
                            in.right * drawablePerWindow, in.bottom * drawablePerWindow});
}

SdlRuntime::~SdlRuntime() {
    if (librariesLoading_.joinable()) librariesLoading_.join();
    early_.reset();  // its workers end before SDL does
    storeWindowGeometry(true);
    engine_.reset();
    files_.reset();
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

int SdlRuntime::pumpEvents() {
    // The frame before this one was shown: now the sound card may open, and the window get
    // its icon (reading and decoding it would only have delayed that frame).
    if (render_->framesDrawn() > 0) {
        if (audioOpening_) {
            audioOpening_->start();
            audioOpening_ = nullptr;
        }
        early_.reset();
        if (iconPending_) {
            iconPending_ = false;
            setWindowIcon();
        }
    }
    bool open = true;
    int handled = 0;
    SDL_Event ev;
    glm::ivec2 windowSize = config_.size, drawable = device_->outputSize();
    if (window_) SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
    while (SDL_PollEvent(&ev)) {
        ++handled;
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                break;
            // Phones: the application goes to the background and comes back.
            case SDL_APP_WILLENTERBACKGROUND:
                app::setVisible(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                app::setVisible(true);
                break;
            case SDL_KEYDOWN:
                // The desktop's full-screen key belongs to the window, but the game may
                // read it too.
                if (ev.key.keysym.sym == SDLK_F11 && ev.key.repeat == 0) toggleFullscreen();
                pump_->translator.translate(ev, *input_, windowSize, drawable);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        paused_ = true;
                        app::setVisible(false);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        paused_ = false;
                        app::setVisible(true);
                        render_->invalidate();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        windowChanged();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        pump_->translator.translate(ev, *input_, windowSize, drawable);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        windowChanged();
                        [[fallthrough]];
                    case SDL_WINDOWEVENT_EXPOSED:
                        render_->invalidate();
                        if (window_) SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
                        drawable = device_->outputSize();
                        break;
                    default:
                        break;
                }
                break;
            default:
                pump_->translator.translate(ev, *input_, windowSize, drawable);
                break;
        }
    }
    storeWindowGeometry(false);
    return open ? handled : -1;
}

double SdlRuntime::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlRuntime::waitForEvents(double seconds) {
    if (!(seconds < kNeverDue)) {
        SDL_WaitEvent(nullptr);
        return;
    }
    // Rounded up: waking a little early would only make another wait of a millisecond.
    const double ms = std::ceil(std::max(0.0, seconds) * 1000.0);
    if (ms > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 3.6e6)));
}

void SdlRuntime::sleep(double seconds) {
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

double SdlRuntime::secondsUntilPlatformDue() const {
    if (!geometryPending_) return kNeverDue;
    const Uint64 elapsed = SDL_GetTicks64() - geometryChangedAt_;
    return elapsed >= kGeometrySettleMillis
               ? 0.0
               : static_cast<double>(kGeometrySettleMillis - elapsed) / 1000.0;
}

}  // namespace engine
