#pragma once
// InputMonkey: a seeded generator of random player input, one raw event at a time, for the
// engine's injection interface (engine::Input::inject*). The same seed and the same answers
// from the point source give the same events, so a run replays exactly.
//
// Events come in gestures, each a short plan of raw events with frame gaps between them:
// taps, double taps, long presses, drags, pinches (two fingers, now and then both at one
// point), three-finger touches, canceled touches, mouse clicks and drags with any of the
// three buttons, pointer moves, wheel steps, the keys Escape and P, and stray events (the end
// of a finger that never began, a release of a button that is not held). Now and then an
// event of another gesture cuts into the plan, so gestures overlap. Points are screen pixels
// (y up) anywhere on the screen, a few beyond its edges, and often at a point of interest
// (a button, a tile) that the caller supplies.
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace monkey {

struct MonkeyEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseMove,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp
    };
    Kind kind = Kind::MouseMove;
    int id = 0;           // finger id, mouse button, or the engine::Key as an int
    glm::vec2 pos{0, 0};  // screen pixels, y up
    float steps = 0;      // wheel steps
    int framesAfter = 1;  // frames to run after this event, before the next one

    std::string describe() const;
};

class InputMonkey {
public:
    // Picks a point of interest (screen pixels, y up) with the generator it is given; false
    // when there is none.
    using PointSource = std::function<bool(std::mt19937_64& random, glm::vec2& out)>;

    InputMonkey(std::uint64_t seed, glm::ivec2 screen);

    void setScreen(glm::ivec2 screen) { screen_ = screen; }
    void setPointsOfInterest(PointSource source) { interest_ = std::move(source); }
    // How often a gesture presses Escape or P (per gesture, 0..1).
    void setKeyRate(double rate) { keyRate_ = rate; }

    MonkeyEvent next();
    // Forgets the plan and every held finger, button and key (after the game restarted with
    // fresh input).
    void forgetHeld();

    static void inject(const MonkeyEvent& e, engine::Input& input);

private:
    using Kind = MonkeyEvent::Kind;

    void planGesture();
    void planTap(int finger, glm::vec2 p, int holdFrames);
    void planTouchPath(const std::vector<int>& fingers, bool cancelAtEnd);
    void planMouse(bool drag);
    void planKey();
    void planStray();
    bool interject(MonkeyEvent& out);

    glm::vec2 point(double interestShare);
    glm::vec2 near(glm::vec2 p, float radius);
    int gap();
    int uniform(int lo, int hi);  // lo <= v <= hi
    double chance();
    void push(Kind kind, int id, glm::vec2 pos, int framesAfter, float steps = 0);

    std::mt19937_64 random_;
    glm::ivec2 screen_;
    PointSource interest_;
    double keyRate_ = 0.012;
    std::deque<MonkeyEvent> plan_;
};

}  // namespace monkey
