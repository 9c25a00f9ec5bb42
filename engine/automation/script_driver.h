#pragma once
// ScriptDriver: runs a parsed script (script.h) one command per frame.
//
// Timing. Frames are counted from 1, the first frame the driver sees. A command runs in the
// first frame it may, and the next one no earlier than the following frame:
//   - input (tap, touch, mouse, wheel, key, click, drag) and waits start in beforeFrame, so
//     the frame's own poll sees the input;
//   - screenshot, dump, expect and quit run in afterFrame, on what that frame produced (a
//     frame that began with an input command leaves them for the next frame).
// `wait N` takes N frames: the command after it runs N frames later. `wait Xs` ends after
// the first frame whose game time is X seconds past the time its first frame began with
// (with a time scale of 0 it never ends; --max-frames bounds such runs).
// `tap` and `key` press in their frame and release at the start of the next, together with
// that frame's command. `click` taps finger 0 at the centre of its target (screen_points.h).
// `drag A B N` uses the mouse for UI and scene objects alike: button down at A's centre,
// then N frames of pointer moves in equal steps ending on B's centre, then the release at
// B at the start of the next frame (with that frame's command). Both centres are taken when
// the drag starts, so a target that follows the pointer does not steer the drag.
//
// Ending. The driver finishes with exit code 0 at `quit`, or once the last command has run
// and its releases and waits are over. A failed expect or a line that cannot be carried out
// (its selector finds nothing, there is no main camera, a file cannot be written) finishes
// it with exit code 1 and one error line on the log: "FILE:LINE: expected ..., found ...".
//
// `expect log` sees every line logged while the driver exists (it holds a LogCapture).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/frame_driver.h"
#include "engine/automation/script.h"
#include "engine/core/log.h"

namespace engine {

class Input;

class ScriptDriver : public FrameDriver {
public:
    explicit ScriptDriver(Script script);

    void beforeFrame(Engine& engine) override;
    void afterFrame(Engine& engine) override;
    bool finished() const override { return finished_; }
    int exitCode() const override { return exitCode_; }

    // The error line of a failed run (also logged); empty otherwise.
    const std::string& failure() const { return failure_; }
    // Frames begun under the driver.
    std::uint64_t frame() const { return frame_; }

private:
    struct Scheduled {
        std::uint64_t frame;
        std::function<void(Input&)> apply;
    };

    static bool runsBeforeFrame(const CommandAction& action);
    // Carries out one command; false once it has failed the run.
    bool runInput(Engine& engine, const ScriptCommand& command);
    bool runCheck(Engine& engine, const ScriptCommand& command);
    bool click(Engine& engine, Input& input, const ScriptCommand& command, const command::Click& c);
    bool drag(Engine& engine, Input& input, const ScriptCommand& command, const command::Drag& d);
    bool expectValue(Engine& engine, const ScriptCommand& command, const command::ExpectValue& e);
    bool expectActive(Engine& engine, const ScriptCommand& command, const command::ExpectActive& e);
    // Resolves a selector's screen centre (input pixels, y up).
    bool centreOf(Engine& engine, const ScriptCommand& command, const Selector& selector,
                  glm::vec2& out);
    void schedule(std::uint64_t frame, std::function<void(Input&)> apply);
    bool fail(const ScriptCommand& command, const std::string& message);
    void finish(int code);

    Script script_;
    LogCapture log_;
    size_t next_ = 0;                   // index of the next command
    std::uint64_t frame_ = 0;           // frames begun so far
    std::uint64_t nextFrame_ = 1;       // the first frame the next command may run in
    std::optional<double> waitUntil_;   // game time a running `wait Xs` ends at
    std::vector<Scheduled> scheduled_;  // releases and drag steps, in frame order
    bool finished_ = false;
    int exitCode_ = 0;
    std::string failure_;
};

}  // namespace engine
