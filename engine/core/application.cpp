#include "engine/core/application.h"

#include <utility>

#include "engine/core/log.h"

namespace engine::app {
namespace {

struct AppState {
    RuntimePlatform platform = RuntimePlatform::Other;
    std::function<void(const std::string&)> urlOpener;
    bool quitRequested = false;
};

AppState& state() {
    static AppState instance;
    return instance;
}

}  // namespace

RuntimePlatform platform() {
    return state().platform;
}
void setPlatform(RuntimePlatform platform) {
    state().platform = platform;
}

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
