/*
 * Keeps process-wide application state in one static struct, which the functions here, apart from
 * parsePlatform, read or write through state(). The setters install what the platform backend
 * provides, and the matching calls do nothing beyond logging when a callback is absent. A quit is
 * only a flag that the frame loop polls, while a visibility change calls its listeners at once.
 */
#include "engine/core/application.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine::app {
namespace {

struct AppState {
    RuntimePlatform platform = RuntimePlatform::Other;
    std::function<void(const std::string&)> urlOpener;
    std::function<void(const std::string&)> savedFileSharer;
    bool canQuit = true;
    bool quitRequested = false;
    bool visible = true;
    struct VisibilityListener {
        VisibilityListenerId id;
        std::function<void(bool)> fn;
    };
    std::vector<VisibilityListener> visibilityListeners;
    // Ids count up and are not reused after a removal, so an old id cannot remove a later
    // listener.
    VisibilityListenerId nextVisibilityListenerId = 1;
};

AppState& state() {
    static AppState instance;
    return instance;
}

}  // namespace

bool canQuit() {
    return state().canQuit;
}
void setCanQuit(bool canQuit) {
    state().canQuit = canQuit;
}

void shareSavedFile(const std::string& path) {
    if (state().savedFileSharer) state().savedFileSharer(path);
}
void setSavedFileSharer(std::function<void(const std::string&)> sharer) {
    state().savedFileSharer = std::move(sharer);
}

RuntimePlatform platform() {
    return state().platform;
}
void setPlatform(RuntimePlatform platform) {
    state().platform = platform;
}

// Matching is exact and case-sensitive, so "Android" is refused; on failure out keeps its former
// value.
bool parsePlatform(std::string_view text, RuntimePlatform& out) {
    if (text == "android") {
        out = RuntimePlatform::Android;
    } else if (text == "iphone") {
        out = RuntimePlatform::IPhone;
    } else if (text == "other") {
        out = RuntimePlatform::Other;
    } else {
        return false;
    }
    return true;
}

void openURL(std::string_view url) {
    const std::string text(url);
    log::info("open url: " + text);
    // A copy, so an opener that installs another opener does not destroy itself mid-call.
    const std::function<void(const std::string&)> opener = state().urlOpener;
    if (opener) opener(text);
}

void setUrlOpener(std::function<void(const std::string&)> opener) {
    state().urlOpener = std::move(opener);
}

bool visible() {
    return state().visible;
}

void setVisible(bool visible) {
    AppState& s = state();
    if (s.visible == visible) return;
    // Stored before the listeners run, so visible() called inside one already gives the new state.
    s.visible = visible;
    // A copy: a listener may add or remove listeners; those count from the next change.
    const std::vector<AppState::VisibilityListener> listeners = s.visibilityListeners;
    // A listener removed by an earlier one in this loop is still called this time, so whatever it
    // captured must live until the loop ends.
    for (const auto& l : listeners) l.fn(visible);
}

// The callable must not be empty, since setVisible calls it without a check.
VisibilityListenerId addVisibilityListener(std::function<void(bool visible)> listener) {
    AppState& s = state();
    const VisibilityListenerId id = s.nextVisibilityListenerId++;
    s.visibilityListeners.push_back({id, std::move(listener)});
    return id;
}

void removeVisibilityListener(VisibilityListenerId id) {
    auto& list = state().visibilityListeners;
    // An unknown id is ignored, which makes removing twice harmless.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            list.erase(it);
            return;
        }
}

void quit() {
    state().quitRequested = true;
}
bool quitRequested() {
    return state().quitRequested;
}
void clearQuit() {
    state().quitRequested = false;
}

}  // namespace engine::app
