/*
 * Plays a parsed list of commands against a running engine, turning them into injected input,
 * waits and checks. The frame loop calls beforeFrame and then afterFrame around every frame, and
 * both draw from the same cursor, next_, so a command is taken by whichever hook its type belongs
 * to. nextFrame_ and waitUntil_ hold the cursor back, while scheduled_ carries input that a
 * command leaves for later frames. Errors funnel through fail, which records the message and ends
 * the run, and after that both hooks do nothing.
 */
#include "engine/automation/script_driver.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "engine/automation/expectation.h"
#include "engine/automation/screen_points.h"
#include "engine/automation/state_dump.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// Game time is a sum of float steps; a wait of exactly N steps must not miss by a rounding
// (0.7 as a float is 0.69999999).
constexpr double kTimeSlack = 1e-6;

// The finger taps and clicks use.
constexpr int kTapFinger = 0;

// Quotes an expected text that is empty or has a space at either end, because it would be
// invisible or ambiguous in the error line. A plain 12 stays 12, while an empty text prints as "".
std::string expectedText(const std::string& expected) {
    const bool plain = !expected.empty() && expected.front() != ' ' && expected.back() != ' ';
    return plain ? expected : "\"" + expected + "\"";
}

}  // namespace

ScriptDriver::ScriptDriver(Script script) : script_(std::move(script)) {}

// Sorts by the command's type at compile time, naming only the types that must wait for the
// frame's result. A type added to CommandAction and not listed here counts as input and goes to
// runInput, which returns true without doing anything for a type it has no branch for.
bool ScriptDriver::runsBeforeFrame(const CommandAction& action) {
    return std::visit(
        [](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            return !(std::is_same_v<C, command::Screenshot> || std::is_same_v<C, command::Dump> ||
                     std::is_same_v<C, command::ExpectScene> ||
                     std::is_same_v<C, command::ExpectLog> ||
                     std::is_same_v<C, command::ExpectValue> ||
                     std::is_same_v<C, command::ExpectActive> || std::is_same_v<C, command::Quit>);
        },
        action);
}

void ScriptDriver::beforeFrame(Engine& engine) {
    if (finished_) return;
    ++frame_;
    // Due input goes out before the next command is looked at, so a tap's release on finger 0
    // precedes a new tap's press in the same frame.
    if (!scheduled_.empty()) {
        Input* input = engine.subsystem<Input>();
        // The stable partition keeps actions in the order they were scheduled, both among the due
        // ones and among those left for later frames.
        auto due = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                         [&](const Scheduled& s) { return s.frame <= frame_; });
        // The due actions are moved out before the erase, which would otherwise destroy them
        // before they are run.
        std::vector<Scheduled> now(std::make_move_iterator(scheduled_.begin()),
                                   std::make_move_iterator(due));
        scheduled_.erase(scheduled_.begin(), due);
        if (input)
            for (Scheduled& s : now) s.apply(*input);
    }
    if (waitUntil_ || frame_ < nextFrame_ || next_ >= script_.commands.size()) return;
    const ScriptCommand& command = script_.commands[next_];
    if (!runsBeforeFrame(command.action)) return;
    ++next_;
    // Set before the command runs, as a default that runInput may push further out for a frame
    // wait or a drag. It also keeps afterFrame from running a check in this same frame.
    nextFrame_ = frame_ + 1;
    if (auto* w = std::get_if<command::WaitSeconds>(&command.action)) {
        // Read before the frame advances, so the time this frame adds counts towards the wait.
        waitUntil_ = engine.time().time + w->seconds;
        return;
    }
    // The result can be ignored here: a failure has already set finished_, which makes afterFrame
    // return at once.
    runInput(engine, command);
}

void ScriptDriver::afterFrame(Engine& engine) {
    if (finished_) return;
    if (waitUntil_) {
        // With a wait until 0.7 and a clock at 0.69999999, the slack brings the sum above 0.7 and
        // the wait ends now instead of a frame later.
        if (engine.time().time + kTimeSlack < *waitUntil_) return;
        waitUntil_.reset();
        // The frame that ends a wait runs no check, as the check sits in the else branch. The next
        // command of either kind starts in the following frame.
        nextFrame_ = frame_ + 1;
    } else if (frame_ >= nextFrame_ && next_ < script_.commands.size() &&
               !runsBeforeFrame(script_.commands[next_].action)) {
        const ScriptCommand& command = script_.commands[next_++];
        nextFrame_ = frame_ + 1;
        // Leaving here after a failure matters, because falling through could reach finish(0) and
        // overwrite exit code 1.
        if (!runCheck(engine, command) || finished_) return;
    }
    // The run ends only when no command, timed wait or scheduled input is left. The last test lets
    // a closing frame wait run out: wait 3 begun in frame 5 sets nextFrame_ to 8, so the run
    // finishes after frame 7, having covered frames 5, 6 and 7. A script with no commands finishes
    // after frame 1.
    if (next_ >= script_.commands.size() && !waitUntil_ && scheduled_.empty() &&
        frame_ + 1 >= nextFrame_)
        finish(0);
}

bool ScriptDriver::runInput(Engine& engine, const ScriptCommand& command) {
    if (std::holds_alternative<command::WaitFrames>(command.action)) {
        // Replaces the default set by beforeFrame. A wait of 1 gives the same frame_ + 1, so it
        // takes one frame like an ordinary command.
        nextFrame_ = frame_ + static_cast<std::uint64_t>(
                                  std::get<command::WaitFrames>(command.action).frames);
        return true;
    }
    // Handled ahead of the Input lookup, so changing the window's visibility does not depend on
    // that subsystem.
    if (auto* w = std::get_if<command::Window>(&command.action)) {
        app::setVisible(w->visible);
        return true;
    }
    Input* input = engine.subsystem<Input>();
    if (!input) return fail(command, "expected an Input subsystem to send input to, found none");
    // Points of tap, touch and mouse are flipped with the screen height.
    const bool pointed = std::holds_alternative<command::Tap>(command.action) ||
                         std::holds_alternative<command::Touch>(command.action) ||
                         std::holds_alternative<command::Mouse>(command.action);
    // Only commands with script points need a height. Wheel and key carry no point, and click and
    // drag get theirs from centreOf, already in input pixels, so none of these fail for want of a
    // measurable screen.
    float height = 0.0f;
    if (pointed) {
        const std::optional<float> measured = screenHeight(engine);
        if (!measured)
            return fail(command,
                        "expected a screen to measure points on (a render system, UI system or "
                        "camera), found none");
        height = *measured;
    }
    const auto at = [height](glm::vec2 p) { return scriptToScreen(p, height); };

    if (auto* c = std::get_if<command::Tap>(&command.action)) {
        const glm::vec2 p = at(c->point);
        input->injectTouch(kTapFinger, TouchPhase::Began, p);
        // The point is captured by value, since the action runs in a later frame when this call's
        // locals are gone. The release lands exactly where the press did.
        schedule(frame_ + 1, [p](Input& in) { in.injectTouch(kTapFinger, TouchPhase::Ended, p); });
    } else if (auto* c = std::get_if<command::Touch>(&command.action)) {
        // Nothing is scheduled for touch and mouse commands: a finger or button put down stays
        // down until the script sends its own up or cancel.
        input->injectTouch(c->fingerId, c->phase, at(c->point));
    } else if (auto* c = std::get_if<command::Mouse>(&command.action)) {
        const glm::vec2 p = at(c->point);
        switch (c->action) {
            case command::Mouse::Action::Down:
                input->injectMouseButton(0, true, p);
                break;
            case command::Mouse::Action::Move:
                input->injectMouseMove(p);
                break;
            case command::Mouse::Action::Up:
                input->injectMouseButton(0, false, p);
                break;
        }
    } else if (auto* c = std::get_if<command::Wheel>(&command.action)) {
        input->injectWheel(c->steps);
    } else if (auto* c = std::get_if<command::KeyPress>(&command.action)) {
        const Key key = c->key;
        input->injectKey(key, true);
        schedule(frame_ + 1, [key](Input& in) { in.injectKey(key, false); });
    } else if (auto* c = std::get_if<command::Click>(&command.action)) {
        return click(engine, *input, command, *c);
    } else if (auto* c = std::get_if<command::Drag>(&command.action)) {
        return drag(engine, *input, command, *c);
    }
    return true;
}

bool ScriptDriver::runCheck(Engine& engine, const ScriptCommand& command) {
    if (auto* c = std::get_if<command::Screenshot>(&command.action)) {
        RenderSystem* rs = engine.subsystem<RenderSystem>();
        if (!rs) return fail(command, "expected a render system to take a screenshot, found none");
        // Like dumps, screenshots may go to a folder that does not exist yet.
        const std::filesystem::path folder = std::filesystem::path(c->file).parent_path();
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing. A folder that
        // already exists leaves ec clear, and so does a bare file name, which skips the call.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (ec)
            return fail(command, "expected a folder for " + c->file +
                                     ", found it could not be "
                                     "made (" +
                                     ec.message() + ")");
        if (!rs->saveScreenshot(c->file, 1))
            return fail(command, "expected a screenshot written to " + c->file +
                                     ", found it could not be written");
        return true;
    }
    if (auto* c = std::get_if<command::Dump>(&command.action)) {
        if (!writeStateDump(engine, c->file))
            return fail(command,
                        "expected the state written to " + c->file + ", found it could not be");
        return true;
    }
    if (auto* c = std::get_if<command::ExpectScene>(&command.action)) {
        if (engine.sceneName() == c->name) return true;
        return fail(command,
                    "expected scene \"" + c->name + "\", found \"" + engine.sceneName() + "\"");
    }
    if (auto* c = std::get_if<command::ExpectLog>(&command.action)) {
        // The search stops at the first matching line, which is kept so that a failed no-log check
        // can quote it.
        const LogLine* hit = nullptr;
        for (const LogLine& l : log_.lines())
            if (l.text.find(c->text) != std::string::npos) {
                hit = &l;
                break;
            }
        if (c->present && !hit)
            return fail(command, "expected a log line containing \"" + c->text + "\", found none");
        if (!c->present && hit)
            return fail(command, "expected no log line containing \"" + c->text + "\", found \"" +
                                     hit->text + "\"");
        return true;
    }
    if (auto* c = std::get_if<command::ExpectValue>(&command.action))
        return expectValue(engine, command, *c);
    if (auto* c = std::get_if<command::ExpectActive>(&command.action))
        return expectActive(engine, command, *c);
    // Returns true like a passed check, so afterFrame has to look at finished_ as well to stop
    // there.
    if (std::holds_alternative<command::Quit>(command.action)) finish(0);
    return true;
}

// Works in two steps, finding the target and then its place on the screen, each with its own error
// message. On false the run has already failed and out must not be used.
bool ScriptDriver::centreOf(Engine& engine, const ScriptCommand& command, const Selector& selector,
                            glm::vec2& out) {
    Selection sel;
    std::string error;
    if (!select(engine, selector, sel, error))
        return fail(command, "expected " + selector.text + " to select something, found " + error);
    if (!screenCentre(engine, sel, out, error))
        return fail(command,
                    "expected " + selector.text + " to have a place on the screen, found " + error);
    return true;
}

bool ScriptDriver::click(Engine& engine, Input& input, const ScriptCommand& command,
                         const command::Click& c) {
    glm::vec2 p;
    if (!centreOf(engine, command, c.target, p)) return false;
    input.injectTouch(kTapFinger, TouchPhase::Began, p);
    schedule(frame_ + 1, [p](Input& in) { in.injectTouch(kTapFinger, TouchPhase::Ended, p); });
    return true;
}

bool ScriptDriver::drag(Engine& engine, Input& input, const ScriptCommand& command,
                        const command::Drag& d) {
    glm::vec2 from, to;
    // The second centre is looked up only if the first succeeded, so a bad drag reports one error.
    // Both are known before the button goes down, so a failed lookup leaves no button pressed.
    if (!centreOf(engine, command, d.from, from) || !centreOf(engine, command, d.to, to))
        return false;
    input.injectMouseButton(0, true, from);
    const std::uint64_t start = frame_;
    for (int i = 1; i <= d.frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(d.frames);
        // The last step uses the target point itself rather than the interpolated one, so float
        // rounding cannot leave the pointer slightly off.
        const glm::vec2 p = i == d.frames ? to : from + (to - from) * t;
        schedule(start + static_cast<std::uint64_t>(i), [p](Input& in) { in.injectMouseMove(p); });
    }
    // A 10-step drag begun in frame 5 moves in frames 6 to 15 and releases in frame 16. nextFrame_
    // is set to 16 too, and beforeFrame sends the release ahead of that frame's command.
    const std::uint64_t release = start + static_cast<std::uint64_t>(d.frames) + 1;
    schedule(release, [to](Input& in) { in.injectMouseButton(0, false, to); });
    nextFrame_ = release;
    return true;
}

bool ScriptDriver::expectValue(Engine& engine, const ScriptCommand& command,
                               const command::ExpectValue& e) {
    Selection sel;
    std::string error;
    if (!select(engine, e.target, sel, error))
        return fail(command, "expected " + e.target.text + " to select something, found " + error);
    // The comparison also supplies the text of what was found, which goes into the error line next
    // to the expected value.
    const ExpectOutcome outcome = compareSelection(engine, sel, e.expected);
    if (outcome.matched) return true;
    return fail(command, "expected " + e.target.text + " " + expectedText(e.expected) + ", found " +
                             outcome.found);
}

bool ScriptDriver::expectActive(Engine& engine, const ScriptCommand& command,
                                const command::ExpectActive& e) {
    Selection sel;
    std::string error;
    if (!select(engine, e.target, sel, error))
        return fail(command, "expected " + e.target.text + " to select something, found " + error);
    const ExpectOutcome outcome = compareActive(sel, e.active);
    if (outcome.matched) return true;
    return fail(command, "expected " + e.target.text + " active " + (e.active ? "true" : "false") +
                             ", found " + outcome.found);
}

// Appends without sorting. Actions due in the same frame run in the order they were added, so
// callers must add them in the order they should happen.
void ScriptDriver::schedule(std::uint64_t frame, std::function<void(Input&)> apply) {
    scheduled_.push_back({frame, std::move(apply)});
}

// Returns false in every case, so callers can report an error and pass the failure up in one
// return statement.
bool ScriptDriver::fail(const ScriptCommand& command, const std::string& message) {
    failure_ = script_.file + ":" + std::to_string(command.line) + ": " + message;
    log::error(failure_);
    finish(1);
    return false;
}

// The latest call sets the exit code, so nothing may call this with 0 once fail has run.
void ScriptDriver::finish(int code) {
    finished_ = true;
    exitCode_ = code;
}

}  // namespace engine
