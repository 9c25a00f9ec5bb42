// Automation scripts (engine/automation/script.h): any text as "fuzz.play". Parsing never
// crashes; a script that is refused says why in one line naming the file and the line, and
// one that is accepted holds commands on lines of the text, in order. The selectors of an
// accepted script are then looked up, and its expectations compared, in live scenes of the
// game (the menu and both puzzles, built once from the real assets, nothing drawn): a
// selection never crashes, and one that finds nothing says why.
//
// PT_FUZZ_SHOW_SELECTIONS=1 prints each selector with what it found, to see which paths of
// the seeds and the dictionary name real objects.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "app/game_types.h"
#include "engine/assets/json_scene_source.h"
#include "engine/automation/expectation.h"
#include "engine/automation/script.h"
#include "engine/automation/selectors.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "fuzz/game_subsystems.h"

namespace {

// One scene of the game, loaded from the real assets and run for a few frames.
class LiveScene {
public:
    explicit LiveScene(const std::string& name) : files_(std::string(PT_SOURCE_DIR) + "/assets") {
        engine::ResourceStore& store = addGameSubsystems(engine_, files_);
        engine_.setSceneSource(std::make_unique<engine::JsonSceneSource>(files_, &store));
        if (!engine_.loadSceneNow(name)) {
            std::fprintf(stderr, "the scene %s of the assets did not load\n", name.c_str());
            std::abort();
        }
        for (int frame = 0; frame < 3; ++frame) engine_.step();
    }
    engine::Engine& engine() { return engine_; }

private:
    engine::DiskFileReader files_;
    engine::Engine engine_;
};

// Kept to the end of the process and never torn down: the engines' components let go of
// process-wide state (the app's listeners) that is gone by the time statics are destroyed.
std::array<std::unique_ptr<LiveScene>, 3>& liveScenes() {
    static auto* scenes = new std::array<std::unique_ptr<LiveScene>, 3>;
    return *scenes;
}

bool showSelections() {
    static const bool show = std::getenv("PT_FUZZ_SHOW_SELECTIONS") != nullptr;
    return show;
}

// Looks `selector` up in `e`; then, for an expectation, compares what it found.
template <class Compare>
void lookUp(engine::Engine& e, const engine::Selector& selector, Compare&& compare) {
    engine::Selection selection;
    std::string error;
    const bool found = engine::select(e, selector, selection, error);
    if (!found && error.empty()) {
        std::fprintf(stderr, "%s found nothing and said nothing\n", selector.text.c_str());
        std::abort();
    }
    if (showSelections())
        std::fprintf(stderr, "%s in %s: %s\n", selector.text.c_str(), e.sceneName().c_str(),
                     found ? "found" : error.c_str());
    if (found) compare(selection);
}

void lookUpSelectors(engine::Engine& e, const engine::ScriptCommand& command) {
    const auto none = [](const engine::Selection&) {};
    if (const auto* c = std::get_if<engine::command::Click>(&command.action)) {
        lookUp(e, c->target, none);
    } else if (const auto* d = std::get_if<engine::command::Drag>(&command.action)) {
        lookUp(e, d->from, none);
        lookUp(e, d->to, none);
    } else if (const auto* v = std::get_if<engine::command::ExpectValue>(&command.action)) {
        lookUp(e, v->target, [&](const engine::Selection& s) {
            (void)engine::compareSelection(e, s, v->expected);
        });
    } else if (const auto* a = std::get_if<engine::command::ExpectActive>(&command.action)) {
        lookUp(e, a->target,
               [&](const engine::Selection& s) { (void)engine::compareActive(s, a->active); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setStderr(false);
    engine::registerEngineTypes(engine::TypeRegistry::shared());
    registerGameTypes();
    const char* names[] = {"Menu", "GameRotateTiles", "GameSwapTiles"};
    for (size_t i = 0; i < liveScenes().size(); ++i)
        liveScenes()[i] = std::make_unique<LiveScene>(names[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ScriptParseResult r = engine::parseScriptText(text, "fuzz.play");
    if (!r.ok()) {
        if (r.error.rfind("fuzz.play:", 0) != 0 || r.error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a refusal that is not one line naming the file: %s\n",
                         r.error.c_str());
            std::abort();
        }
        return 0;
    }
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (const engine::ScriptCommand& c : r.script.commands) {
        if (c.line <= previous || c.line > lines) {
            std::fprintf(stderr, "command on line %d after line %d of %d\n", c.line, previous,
                         lines);
            std::abort();
        }
        previous = c.line;
    }
    for (auto& scene : liveScenes())
        for (const engine::ScriptCommand& c : r.script.commands) lookUpSelectors(scene->engine(), c);
    return 0;
}
