#pragma once
// FrameDriver: something that steers a run frame by frame from outside the scene (the
// script driver). The run loop calls beforeFrame before every engine step and afterFrame
// after it (the frame has been rendered by then), and stops when finished() is true.
namespace engine {

class Engine;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Inject this frame's input, run checks that need the previous frame's state.
    virtual void beforeFrame(Engine& engine) = 0;
    // Screenshots, dumps and checks of what this frame produced.
    virtual void afterFrame(Engine& engine) = 0;
    virtual bool finished() const = 0;
    // The process exit code once finished: 0 when everything held, 1 when a check failed
    // or a line could not be carried out.
    virtual int exitCode() const = 0;
};

}  // namespace engine
