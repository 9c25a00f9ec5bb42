#pragma once
// Application services: the running platform, opening a URL, quitting.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Android, IPhone, Other };

namespace app {

RuntimePlatform platform();
void setPlatform(RuntimePlatform platform);
// "android", "iphone", "other" -> platform; false for anything else.
bool parsePlatform(std::string_view text, RuntimePlatform& out);

// Opens `url` with the opener the backend installed. With no opener (headless or scripted
// runs) it only logs "open url: <url>" at information level; it always logs that line.
void openURL(std::string_view url);
void setUrlOpener(std::function<void(const std::string&)> opener);

// Whether the player can see the game: false while the window is hidden or minimised or
// the application is in the background (phones). The platform backend (and the script
// command "window hidden|shown") sets it; every change runs the listeners at once, on the
// main thread, in the order they were added. A new run starts visible.
bool visible();
void setVisible(bool visible);
using VisibilityListenerId = int;
VisibilityListenerId addVisibilityListener(std::function<void(bool visible)> listener);
void removeVisibilityListener(VisibilityListenerId id);

// Asks the frame loop to stop after the current frame.
void quit();
bool quitRequested();
void clearQuit();

}  // namespace app
}  // namespace engine
