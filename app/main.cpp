// picture-tiles: reads the command line, registers the game's component classes and runs.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_statics.h"
#include "app/game_types.h"
#include "engine/automation/options.h"
#include "engine/sdl/sdl_app.h"
#ifdef __EMSCRIPTEN__
#include "engine/sdl/web_main_loop.h"
#endif
#include "src/framework/singleton_template.h"
#include "src/menu/gui_menu.h"

#ifndef PT_VERSION
#define PT_VERSION "0.0.0"
#endif

namespace {

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const engine::ParseResult parsed = engine::parseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "picture-tiles: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::usageText(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("picture-tiles %s\n", PT_VERSION);
        return 0;
    }
    engine::AppHooks hooks;
    hooks.registerTypes = [] {
        registerGameTypes();
        registerGameDumpStatics();
    };
    // Singleton templates load from the store the scenes use, for as long as it lives.
    hooks.started = [](engine::Engine& e) { SingletonTemplate::UseResourceStoreOf(e); };
    hooks.stopping = [](engine::Engine&) { SingletonTemplate::UseResourceStore(nullptr); };
    // The menu shows its thumbnails in its first frame: a window decodes them while it opens.
    hooks.earlyPictures = [](const std::string& scene) {
        return scene == "Menu" ? std::vector<std::string>{GUIMenu::OpeningThumbnailsFolder()}
                               : std::vector<std::string>{};
    };
    return engine::runApp(parsed.options, hooks);
}

}  // namespace

int main(int argc, char** argv) {
    const int code = run(argc, argv);
#ifdef __EMSCRIPTEN__
    engine::web::mainReturns(code);
#endif
    return code;
}
