#pragma once
// SdlRuntime: one running game on SDL. It opens the window (or, headless, an offscreen
// software surface), the audio device, and assembles an engine with every subsystem in
// frame order:
//     ResourceStore, Input, UISystem, Physics2D, AudioSystem, SimulatedAdsSdk, RenderSystem
// (Input before the UI so the UI sees this frame's input; rendering last, with the UI and
// the simulated advert as overlays on top of the world). Scenes come from
// "scenes/NAME.json" of the assets folder.
//
// Windowed, it draws with SDL's software renderer (no GPU needed; with nothing changing
// nothing is drawn or presented, and the FrameLoop over this runtime steps no frame at
// all: it blocks in SDL_WaitEventTimeout until input or the next due time) into a
// resizable, high-DPI aware portrait window, and
// follows the desktop's conventions: the title, the window icon (resources/Icon/
// picture-tiles.png of the assets folder), the window class "picture-tiles" (X11 WM_CLASS,
// the Wayland app id: the desktop entry's StartupWMClass), F11 toggling full screen, and,
// when asked, the window's size and place kept in the preferences between runs.
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/frame_loop.h"
#include "engine/ui/screen_insets.h"

struct SDL_Window;

namespace engine {

class BackgroundAudioDevice;
class EarlyPictureDecoder;
class Font;
class Engine;
class Input;
class RenderSystem;
class ResourceStore;
class SdlFileReader;
class SdlRenderDevice;
class UISystem;

struct RuntimeConfig {
    bool headless = false;
    glm::ivec2 size{540, 960};  // window (window coordinates) or offscreen surface (pixels)
    std::string assetsDir;      // the assets root: scenes/, resources/
    double fixedStep = 0;       // seconds; 0 = real time
    std::string title = "Picture Tiles";
    // Windowed only: start with the size and place stored in Preferences::shared() (keys
    // kWindowX, kWindowY, kWindowW, kWindowH; in window coordinates, the place being the
    // top-left corner of the frame) fitted onto a display, and store them whenever the
    // user moves or resizes the window (not while it is full screen or maximised).
    bool rememberWindow = false;
    // With rememberWindow: `size` was asked for explicitly, so the stored size is not used
    // (the place still is).
    bool sizeGiven = false;
    // The safe area's insets in window pixels (--safe-area); the UISystem gets them in
    // drawable pixels.
    ScreenInsets safeArea;
    // Windowed only: resource folders of pictures the first scene shows at once (the menu's
    // thumbnails), decoded in a helper process while the window opens.
    std::vector<std::string> earlyPictures;
};

inline constexpr const char* kWindowX = "window_x";
inline constexpr const char* kWindowY = "window_y";
inline constexpr const char* kWindowW = "window_w";
inline constexpr const char* kWindowH = "window_h";

class SdlRuntime : public LoopPlatform {
public:
    enum class Failure { None, NoDisplay, Other };
    // nullptr with `error` (one line) when it cannot start.
    static std::unique_ptr<SdlRuntime> create(const RuntimeConfig& config, std::string& error,
                                              Failure& failure);
    ~SdlRuntime() override;
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    Engine& engine() { return *engine_; }
    ResourceStore& resources() { return *resources_; }
    RenderSystem& renderSystem() { return *render_; }
    Input& input() { return *input_; }
    UISystem& ui() { return *ui_; }
    SdlRenderDevice& device() { return *device_; }
    bool headless() const { return config_.headless; }

    // --- LoopPlatform ---
    double now() const override;
    // Handles the platform's pending events: their number, or -1 once the window has been
    // closed.
    int pumpEvents() override;
    // Minimised or hidden: nothing to draw; the caller should wait instead of stepping.
    bool paused() const override { return paused_; }
    // Sleeps until an event arrives or `seconds` pass (kNeverDue: until an event).
    void waitForEvents(double seconds) override;
    void sleep(double seconds) override;
    // The window's size and place are stored once they have been still for a moment.
    double secondsUntilPlatformDue() const override;
    // Windowed: switches between the window and desktop full screen (F11 does it too).
    void toggleFullscreen();

private:
    explicit SdlRuntime(const RuntimeConfig& config);
    bool start(std::string& error, Failure& failure);
    bool openWindow(std::string& error, Failure& failure);
    void assemble();
    void setWindowIcon();
    void windowChanged();
    // Stores the window's size and place once they have been still for a moment, or at
    // once with `now`.
    void storeWindowGeometry(bool now);

    RuntimeConfig config_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    bool paused_ = false;
    glm::ivec2 windowedSize_{0, 0};  // before the last switch to full screen
    bool geometryPending_ = false;
    unsigned long long geometryChangedAt_ = 0;  // SDL_GetTicks64 milliseconds
    struct Pump;
    std::unique_ptr<Pump> pump_;
    std::unique_ptr<EarlyPictureDecoder> early_;
    std::future<std::shared_ptr<Font>> earlyFont_;   // the UI font, read while the window opens
    std::thread librariesLoading_;                   // SDL_ttf, loaded meanwhile
    BackgroundAudioDevice* audioOpening_ = nullptr;  // owned by the engine's audio system
    bool iconPending_ = false;                       // set after the first frame
    // Declaration order is destruction order reversed: the engine (and every texture and
    // sound it holds) goes before the files, the device and the window.
    std::unique_ptr<SdlRenderDevice> device_;
    std::unique_ptr<SdlFileReader> files_;
    std::unique_ptr<Engine> engine_;
    ResourceStore* resources_ = nullptr;
    Input* input_ = nullptr;
    UISystem* ui_ = nullptr;
    RenderSystem* render_ = nullptr;
};

}  // namespace engine
