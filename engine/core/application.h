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

// Asks the frame loop to stop after the current frame.
void quit();
bool quitRequested();
void clearQuit();

}  // namespace app
}  // namespace engine
