#pragma once
// The game in a browser page (emscripten builds only): a page may not block, so the frame
// loop becomes a step that the browser calls once per animation frame, and the platform
// follows the page's rules.
//
// Platform rules (applyPlatformRules, before the first scene):
//   - nothing to quit to: app::canQuit() is false (the menu hides its Exit button), unless
//     the command line names a platform (--platform), whose own rules then hold, so that a
//     script written for that platform means the same in a page;
//   - links open in a new tab, from the tap itself: the page runs one extra step inside
//     the handler of each press and each release of a touch or a click (pt_gesture_step),
//     the only moment a browser lets a page open a tab;
//   - a saved screenshot is offered as a download and removed from the page's files;
//   - files written by the game (preferences, records, saves) are written through to the
//     page's persistent storage (IndexedDB, mounted by the page) after each save; the page
//     itself syncs again when it is hidden.
// The window's size and place are not stored: the canvas follows the page.
// The page may also read the game's state dump as JSON (pt_state_json).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class FrameDriver;
class SdlRuntime;

namespace web {

void applyPlatformRules(bool platformNamed);

struct LoopParts {
    std::unique_ptr<SdlRuntime> runtime;
    std::unique_ptr<FrameDriver> driver;  // a script, or none
    std::optional<std::uint64_t> maxFrames;
    std::string script;  // its file, for messages
};

// Hands the parts to the browser's frame loop and returns at once. When a script finishes
// (or the frame limit is reached) the loop stops, everything is released and the page's
// Module.onGameExit(code) is called with the run's exit code.
void startMainLoop(LoopParts parts);

// main() ends with this: in a page, returning from main() ends nothing and tells nobody, so
// a run that stops before its frame loop starts (a bad command line or script, no assets)
// hands its exit code to the page's Module.onGameExit(code) here. After startMainLoop the
// loop reports the end itself.
void mainReturns(int code);

}  // namespace web
}  // namespace engine
