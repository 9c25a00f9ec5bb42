#include "tests/monkey/monkey_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/monkey/crash_context.h"
#include "tests/monkey/field_access.h"
#include "tests/monkey/game_harness.h"
#include "tests/monkey/input_monkey.h"
#include "tests/monkey/invariants.h"
#include "tests/monkey/run_digest.h"
#include "tests/monkey/stop_request.h"

namespace monkey {

namespace {

namespace fs = std::filesystem;

// Frames run without input after a scene load before its invariants are checked: the load
// completes at the end of a frame, and the copies of the kept singletons that the new scene
// brings destroy themselves in the next one.
constexpr int kSettleFrames = 2;

// Screen sizes a restarted game gets, by a random draw: a portrait phone, a landscape
// window and two small portrait screens (drawing costs less on them, so more frames fit).
const glm::ivec2 kSizes[] = {{540, 960}, {960, 540}, {360, 640}, {270, 480}};

// A point inside an active button or on a collider's centre. Targets are grouped by their
// parent (the menu's cycle buttons, its thumbnails, its link buttons, a puzzle's tiles...), a
// group is drawn first and then one of its members, so that a lone button weighs as much as
// a grid of thirteen thumbnails.
bool pickPointOfInterest(engine::Engine& engine, std::mt19937_64& random, glm::vec2& out) {
    // Groups in the order the hierarchy walk first meets their parent: the scene decides it,
    // never an address (addresses, and so any order by them, differ from run to run).
    std::vector<const engine::Object*> parents;
    std::vector<std::vector<glm::vec2>> groups;
    auto groupOf = [&](const engine::Object* parent) -> std::vector<glm::vec2>& {
        const auto it = std::find(parents.begin(), parents.end(), parent);
        if (it != parents.end()) return groups[static_cast<size_t>(it - parents.begin())];
        parents.push_back(parent);
        return groups.emplace_back();
    };
    engine::Camera* camera = engine::Camera::main(engine);
    std::uniform_real_distribution<float> unit(0.1f, 0.9f);
    engine.forEachObject([&](engine::Object& o) {
        if (goingAway(o) || !o.activeInHierarchy()) return;
        if (o.getComponent<engine::Button>()) {
            if (auto* rect = o.getComponent<engine::RectTransform>()) {
                const engine::UIRect r = rect->screenRect();
                groupOf(o.parent())
                    .push_back(r.min + r.size * glm::vec2(unit(random), unit(random)));
            }
        }
        if (camera && o.getComponent<engine::BoxCollider2D>()) {
            const glm::vec3 s = camera->worldToScreenPoint(o.transform().position());
            groupOf(o.parent()).emplace_back(s.x, s.y);
        }
    });
    if (groups.empty()) return false;
    const auto& group = groups[std::uniform_int_distribution<size_t>(0, groups.size() - 1)(random)];
    out = group[std::uniform_int_distribution<size_t>(0, group.size() - 1)(random)];
    return true;
}

void removeScreenshots(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") fs::remove(entry.path(), ec);
}

class Run {
public:
    explicit Run(const MonkeyConfig& config)
        : config_(config),
          random_(config.seed * 0x9e3779b97f4a7c15ULL + 1),
          monkey_(config.seed, kSizes[0]) {}

    int go();

private:
    bool fail(const std::string& where, const std::vector<std::string>& problems);
    bool checkLog();
    bool onFrame();
    bool afterLoad();
    bool restart();
    void progress();
    // The scene loads, restarts, checks and peaks of the run so far, and what was tolerated.
    void summary();
    // Asked from outside to stop: what was done so far, and the stopped exit code.
    int stopped();

    MonkeyConfig config_;
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::mt19937_64 random_;
    InputMonkey monkey_;
    InvariantChecker checker_;
    GameHarness harness_;  // after the checker: its hubs hold the checker's probe
    engine::LogCapture log_;
    std::uint64_t event_ = 0;
    std::uint64_t sinceCheck_ = 0;
    std::uint64_t loadsSeen_ = 0;  // the harness's scene loads already checked
    std::map<std::string, int> loads_;
    std::map<std::string, int> tolerated_;
    RunDigest digest_;
    std::unique_ptr<HeapScrambler> scrambler_;
    int quits_ = 0;
    size_t peakObjects_ = 0;
    bool failed_ = false;
};

bool Run::fail(const std::string& where, const std::vector<std::string>& problems) {
    std::fprintf(
        stderr, "monkey: FAILED at event index %llu of seed %llu (frame %llu, scene %s, %s):\n",
        static_cast<unsigned long long>(event_), static_cast<unsigned long long>(config_.seed),
        static_cast<unsigned long long>(harness_.frames()), harness_.engine().sceneName().c_str(),
        where.c_str());
    for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
    std::fprintf(
        stderr, "monkey: replay with: monkey_runner --seed %llu --events %llu --trace-from %llu\n",
        static_cast<unsigned long long>(config_.seed), static_cast<unsigned long long>(event_ + 1),
        static_cast<unsigned long long>(event_ > 40 ? event_ - 40 : 0));
    failed_ = true;
    return false;
}

// Error lines fail the run unless tolerated; the capture is emptied so it stays small.
bool Run::checkLog() {
    std::vector<std::string> bad;
    for (const engine::LogLine& line : log_.lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        bool ok = false;
        for (const std::string& t : config_.toleratedErrors)
            if (line.text.find(t) != std::string::npos) {
                ++tolerated_[t];
                ok = true;
                break;
            }
        if (!ok && bad.size() < 5) bad.push_back("error logged: " + line.text);
    }
    log_.clear();
    if (!bad.empty()) return fail("log", bad);
    return true;
}

bool Run::afterLoad() {
    // Input queued before a load can reach the next scene at once (a click on the back
    // button and, in the same frame, a press where the menu shows a thumbnail): the checks
    // wait until a scene has run kSettleFrames frames of its own.
    std::string scene;
    for (;;) {
        loadsSeen_ = harness_.sceneLoads();
        scene = harness_.engine().sceneName();
        ++loads_[scene];
        for (int i = 0; i < kSettleFrames && harness_.sceneLoads() == loadsSeen_; ++i)
            harness_.step();
        if (harness_.sceneLoads() == loadsSeen_) break;
    }
    digest_.addState(harness_.engine());
    const std::vector<std::string> problems = checker_.afterSceneLoad(harness_.engine());
    peakObjects_ = std::max(peakObjects_, InvariantChecker::liveObjects(harness_.engine()));
    if (!problems.empty()) return fail("after loading " + scene, problems);
    return checkLog();
}

bool Run::restart() {
    ++quits_;
    const glm::ivec2 size = kSizes[std::uniform_int_distribution<size_t>(0, 3)(random_)];
    std::string error;
    if (!harness_.restart(size, error))
        return fail("restart", {"the game did not restart: " + error});
    monkey_.setScreen(size);
    monkey_.forgetHeld();
    removeScreenshots(harness_.dataDir());
    return afterLoad();
}

// After every frame: a quit, a scene load, or the periodic check.
bool Run::onFrame() {
    engine::Engine& engine = harness_.engine();
    // A load and a quit may both come out of one frame: the load is checked first.
    if (harness_.sceneLoads() != loadsSeen_ && !afterLoad()) return false;
    if (engine.quitRequested()) {
        const std::vector<std::string> problems = checker_.periodic(engine);
        if (!problems.empty()) return fail("at the quit", problems);
        return restart();
    }
    if (++sinceCheck_ >= static_cast<std::uint64_t>(config_.checkEveryFrames)) {
        sinceCheck_ = 0;
        digest_.addState(engine);
        const std::vector<std::string> problems = checker_.periodic(engine);
        peakObjects_ = std::max(peakObjects_, InvariantChecker::liveObjects(engine));
        if (!problems.empty()) return fail("periodic check", problems);
        removeScreenshots(harness_.dataDir());
        return checkLog();
    }
    return true;
}

void Run::progress() {
    const Memory m = processMemory();
    std::fprintf(stderr,
                 "monkey: seed %llu: %llu events, %llu frames, %d restarts, %zu live objects, "
                 "peak RSS %ld KiB, digest %016llx\n",
                 static_cast<unsigned long long>(config_.seed),
                 static_cast<unsigned long long>(event_),
                 static_cast<unsigned long long>(harness_.frames()), quits_,
                 InvariantChecker::liveObjects(harness_.engine()), m.peakKiB,
                 static_cast<unsigned long long>(digest_.value()));
}

void Run::summary() {
    const Memory m = processMemory();
    std::fprintf(stderr, "monkey: scene loads:");
    for (const auto& [name, n] : loads_) std::fprintf(stderr, " %s %d", name.c_str(), n);
    std::fprintf(stderr,
                 "; restarts %d; checks after loads %zu; touch events probed %zu; peak live "
                 "objects %zu; peak RSS %ld KiB\n",
                 quits_, checker_.loadsChecked(), checker_.probe().eventsSeen(), peakObjects_,
                 m.peakKiB);
    for (const auto& [text, n] : tolerated_)
        std::fprintf(stderr, "monkey: tolerated %d error lines containing \"%s\"\n", n,
                     text.c_str());
}

int Run::stopped() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    std::fprintf(stderr,
                 "monkey: seed %llu stopped by %s after %llu of %llu events in %llu frames "
                 "(%.1f s), digest %016llx\n",
                 static_cast<unsigned long long>(config_.seed), stop::signalName(),
                 static_cast<unsigned long long>(event_),
                 static_cast<unsigned long long>(config_.events),
                 static_cast<unsigned long long>(harness_.frames()), seconds,
                 static_cast<unsigned long long>(digest_.value()));
    summary();
    std::fprintf(stderr, "monkey: the same events again: monkey_runner --seed %llu --events %llu\n",
                 static_cast<unsigned long long>(config_.seed),
                 static_cast<unsigned long long>(event_));
    return stop::stoppedExitCode();
}

int Run::go() {
    crash::install("monkey_runner --seed " + std::to_string(config_.seed) + " --events " +
                   std::to_string(config_.events));
    // Before the game's SDL starts, so that a CI timeout or Ctrl-C reaches the run.
    stop::install();
    engine::log::setStderr(false);
    if (config_.scrambleHeap) scrambler_ = std::make_unique<HeapScrambler>();

    HarnessConfig hc;
    hc.seed = config_.seed;
    hc.assetsDir = config_.assetsDir;
    hc.size = kSizes[0];
    std::string error;
    if (!harness_.start(hc, error)) {
        std::fprintf(stderr, "monkey: the game did not start: %s\n", error.c_str());
        return 1;
    }
    monkey_.setPointsOfInterest([this](std::mt19937_64& r, glm::vec2& out) {
        return pickPointOfInterest(harness_.engine(), r, out);
    });
    if (!afterLoad()) return 1;

    for (event_ = 0; event_ < config_.events; ++event_) {
        crash::setEvent(event_);
        const MonkeyEvent e = monkey_.next();
        digest_.add(e);
        if (scrambler_) scrambler_->stir();
        if (event_ >= config_.traceFrom)
            std::fprintf(stderr, "monkey: event %llu (frame %llu, %s): %s\n",
                         static_cast<unsigned long long>(event_),
                         static_cast<unsigned long long>(harness_.frames()),
                         harness_.engine().sceneName().c_str(), e.describe().c_str());
        InputMonkey::inject(e, harness_.runtime().input());
        for (int f = 0; f < e.framesAfter; ++f) {
            harness_.step();
            if (!onFrame()) return 1;
        }
        if (config_.progressEvery > 0 && (event_ + 1) % config_.progressEvery == 0) progress();
        if (stop::requested()) {
            ++event_;  // this event is done
            return stopped();
        }
    }
    // The events of the last frame take effect, then the final state is checked once more.
    harness_.step();
    if (!onFrame()) return 1;
    digest_.addState(harness_.engine());
    const std::vector<std::string> problems = checker_.periodic(harness_.engine());
    if (!problems.empty()) {
        fail("final check", problems);
        return 1;
    }
    if (!checkLog()) return 1;

    std::vector<std::string> missing;
    const fs::path scenes =
        fs::path(config_.assetsDir.empty() ? defaultAssetsDir() : config_.assetsDir) / "scenes";
    for (const std::string& s : config_.requiredScenes) {
        std::error_code ec;
        if (fs::exists(scenes / (s + ".json"), ec) && loads_[s] == 0)
            missing.push_back("the run never reached the scene " + s);
    }
    if (!missing.empty()) {
        fail("end of the run", missing);
        return 1;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    std::fprintf(stderr,
                 "monkey: seed %llu survived %llu events in %llu frames (%.1f s), digest %016llx\n",
                 static_cast<unsigned long long>(config_.seed),
                 static_cast<unsigned long long>(config_.events),
                 static_cast<unsigned long long>(harness_.frames()), seconds,
                 static_cast<unsigned long long>(digest_.value()));
    summary();
    return 0;
}

}  // namespace

int runMonkey(const MonkeyConfig& config) {
    Run run(config);
    return run.go();
}

}  // namespace monkey
