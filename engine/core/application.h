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

// Whether the platform has anything for the player to quit to (a browser page has not; the
// backend says so at start). A new run can quit.
bool canQuit();
void setCanQuit(bool canQuit);

// Hands a file the game has just saved for the player (a screenshot) to the platform: the
// browser offers it as a download; elsewhere it stays where it was saved and only the
// log says so. The backend installs the sharer; with none this does nothing.
void shareSavedFile(const std::string& path);
void setSavedFileSharer(std::function<void(const std::string&)> sharer);

// Asks the frame loop to stop after the current frame.
void quit();
bool quitRequested();
void clearQuit();

}  // namespace app
}  // namespace engine
