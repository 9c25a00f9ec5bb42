#pragma once
// The picture-tiles process: from parsed options to a running game and its exit code.
//   0  normal quit (or a script that ran to its end)
//   1  a script's expect failed or a line could not be carried out; no display to open a
//      window on; the first scene could not be loaded
//   2  bad command line or script (reported before anything starts)
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/options.h"

namespace engine {

class Engine;

struct AppHooks {
    // Registers the game's component classes (the engine's own are registered already).
    std::function<void()> registerTypes;
    // Runs once the engine is assembled, before the first scene loads.
    std::function<void(Engine&)> started;
    // Runs when the frame loop has ended, before the engine is torn down.
    std::function<void(Engine&)> stopping;
    // Resource folders of pictures the first scene shows at once (the menu's thumbnails): a
    // window has them decoded in a helper process while it opens. Given by the scene's name.
    std::function<std::vector<std::string>(const std::string& scene)> earlyPictures;
};

int runApp(const Options& options, const AppHooks& hooks);

// The assets folder: --assets, else "assets" next to the executable, one level up (a build
// tree), or the install prefix's share/picture-tiles. Empty when none is found.
std::string findAssetsFolder(const Options& options);

}  // namespace engine
