// Compiled into emscripten builds only: the native frame loop lives in sdl_app.cpp.
#ifdef __EMSCRIPTEN__
#include "engine/sdl/web_main_loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/automation/frame_driver.h"
#include "engine/automation/state_dump.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_runtime.h"

namespace engine::web {
namespace {

// Everything the frame loop owns between browser frames (main() has long returned).
struct Loop {
    LoopParts parts;
    Uint64 last = 0;
    std::uint64_t frames = 0;
    std::uint64_t writesSynced = 0;
    bool running = true;
};

Loop* current = nullptr;

// Writes the persistent folders through to IndexedDB; a sync asked for while one runs is
// done when it ends (the page's ptSyncFiles keeps that order).
void syncFiles() {
    EM_ASM({
        if (Module.ptSyncFiles) Module.ptSyncFiles();
    });
}

void tellPageExit(int code) {
    EM_ASM(
        {
            if (Module.onGameExit) Module.onGameExit($0);
        },
        code);
}

void finish(Loop& loop, int code) {
    loop.running = false;
    emscripten_cancel_main_loop();
    loop.parts.runtime.reset();
    loop.parts.driver.reset();
    app::setUrlOpener(nullptr);
    app::setSavedFileSharer(nullptr);
    syncFiles();
    log::closeFile();
    tellPageExit(code);
}

// One frame: events, the script's input, the engine step (drawn at its end), the script's
// checks. False once the run is over.
bool stepOnce(Loop& loop) {
    SdlRuntime& runtime = *loop.parts.runtime;
    Engine& engine = runtime.engine();
    FrameDriver* driver = loop.parts.driver.get();
    if (runtime.pumpEvents() < 0) {  // the page's window closed
        finish(loop, 0);
        return false;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    if (runtime.paused() && !driver) {
        loop.last = now;  // a hidden page costs nothing, and no time passes in the game
        return true;
    }
    if (driver) driver->beforeFrame(engine);
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    engine.step(static_cast<double>(now - loop.last) / ticks);
    loop.last = now;
    if (files::filesWritten() != loop.writesSynced) {
        loop.writesSynced = files::filesWritten();
        syncFiles();
    }
    if (driver) {
        driver->afterFrame(engine);
        if (driver->finished()) {
            finish(loop, driver->exitCode());
            return false;
        }
    }
    if (engine.quitRequested()) {
        finish(loop, 0);
        return false;
    }
    if (loop.parts.maxFrames && ++loop.frames >= *loop.parts.maxFrames) {
        int code = 0;
        if (driver) {
            std::fprintf(
                stderr, "picture-tiles: %s: the script had not finished after %llu frames\n",
                loop.parts.script.c_str(), static_cast<unsigned long long>(*loop.parts.maxFrames));
            code = 1;
        }
        finish(loop, code);
        return false;
    }
    return true;
}

// The browser's animation frame. A headless scripted run has nothing to show, so it takes
// as many fixed steps as fit in about half a frame; everything else takes exactly one.
void animationFrame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    if (!loop.running) return;
    const bool batch = loop.parts.driver && loop.parts.runtime->headless();
    const double start = emscripten_get_now();
    do {
        if (!stepOnce(loop)) return;
    } while (batch && emscripten_get_now() - start < 8.0);
}

}  // namespace

void applyPlatformRules(bool platformNamed) {
    if (!platformNamed) app::setCanQuit(false);
    // A screenshot is offered as a download and removed from the page's files.
    app::setSavedFileSharer([](const std::string& path) {
        EM_ASM(
            {
                const path = UTF8ToString($0);
                const bytes = FS.readFile(path);
                const link = document.createElement('a');
                link.href = URL.createObjectURL(new Blob([bytes], {
                    type:
                        'image/png'
                }));
                link.download = path.substring(path.lastIndexOf('/') + 1);
                document.body.appendChild(link);
                link.click();
                link.remove();
                // The download is the player's copy: the browser's storage, which no one
                // can browse, keeps no second one of every screenshot.
                FS.unlink(path);
                setTimeout(
                    function() { URL.revokeObjectURL(link.href); }, 10000);
            },
            path.c_str());
        log::info("download offered: " + path);
    });
}

void startMainLoop(LoopParts parts) {
    auto* loop = new Loop{std::move(parts)};
    loop->last = SDL_GetPerformanceCounter();
    loop->writesSynced = files::filesWritten();
    current = loop;
    // A player's page opens links in a new tab; headless and scripted runs only log them
    // (app::openURL always does).
    if (!loop->parts.runtime->headless() && !loop->parts.driver)
        app::setUrlOpener([](const std::string& url) {
            EM_ASM(
                {
                    const opened = window.open(UTF8ToString($0), '_blank', 'noopener');
                    if (opened) opened.opener = null;
                },
                url.c_str());
        });
    // fps 0: the browser's animation frames; no simulated infinite loop, so main() returns
    // and the page keeps running.
    emscripten_set_main_loop_arg(animationFrame, loop, 0, 0);
}

void mainReturns(int code) {
    if (current) return;  // the frame loop runs on and reports its own end
    std::fflush(stdout);
    std::fflush(stderr);
    tellPageExit(code);
}

}  // namespace engine::web

// Called by the page from inside a touch's or click's own event handler, after SDL has
// queued the event: the frame that handles the tap runs now, so a link it opens counts as
// opened by the player's gesture.
extern "C" EMSCRIPTEN_KEEPALIVE void pt_gesture_step() {
    engine::web::Loop* loop = engine::web::current;
    if (!loop || !loop->running || loop->parts.driver) return;
    engine::web::stepOnce(*loop);
}

// The state dump of the running game as JSON text (engine/automation/state_dump.h), for
// anyone looking at the page from outside (the browser tests read the deal and the places
// of things on the screen from it). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pt_state_json() {
    static std::string text;
    engine::web::Loop* loop = engine::web::current;
    if (!loop || !loop->running) return "null";
    text = engine::dumpState(loop->parts.runtime->engine()).dump();
    return text.c_str();
}
#endif
