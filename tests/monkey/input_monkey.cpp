/*
 * Produces an endless stream of random input events and feeds them to the engine's input. Whole
 * gestures are planned at once into the queue plan_; next() takes events from its front and plans
 * another gesture when it is empty, while interject() now and then slips in an event of its own.
 * Each event carries the number of frames to let pass after it, which the caller has to run. All
 * random choices draw from random_, so an added or removed draw changes every event after it.
 */
#include "tests/monkey/input_monkey.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace monkey {

namespace {
const char* kindName(MonkeyEvent::Kind k) {
    switch (k) {
        case MonkeyEvent::Kind::TouchDown:
            return "touch down";
        case MonkeyEvent::Kind::TouchMove:
            return "touch move";
        case MonkeyEvent::Kind::TouchUp:
            return "touch up";
        case MonkeyEvent::Kind::TouchCancel:
            return "touch cancel";
        case MonkeyEvent::Kind::MouseDown:
            return "mouse down";
        case MonkeyEvent::Kind::MouseMove:
            return "mouse move";
        case MonkeyEvent::Kind::MouseUp:
            return "mouse up";
        case MonkeyEvent::Kind::Wheel:
            return "wheel";
        case MonkeyEvent::Kind::KeyDown:
            return "key down";
        case MonkeyEvent::Kind::KeyUp:
            return "key up";
    }
    return "?";
}
}  // namespace

std::string MonkeyEvent::describe() const {
    std::ostringstream s;
    s << kindName(kind);
    // What id means depends on the kind: a key for key events, a button for mouse presses, a
    // finger for touches. Wheel steps and pointer moves have no use for it.
    switch (kind) {
        case Kind::Wheel:
            s << ' ' << steps;
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            s << ' ' << engine::keyName(static_cast<engine::Key>(id));
            break;
        case Kind::MouseMove:
            s << " (" << pos.x << ", " << pos.y << ')';
            break;
        default:
            s << " id " << id << " (" << pos.x << ", " << pos.y << ')';
            break;
    }
    s << ", then " << framesAfter << " frames";
    return s.str();
}

InputMonkey::InputMonkey(std::uint64_t seed, glm::ivec2 screen)
    : random_(seed ^ 0x6d6f6e6b6579ULL), screen_(screen) {}

// Both ends are included: uniform(0, 2) gives 0, 1 or 2.
int InputMonkey::uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random_);
}

double InputMonkey::chance() {
    return std::uniform_real_distribution<double>(0, 1)(random_);
}

// Frames between two events of a gesture: mostly one, sometimes none (two events in one
// frame), sometimes a pause long enough for a turn, a slide or a fade to finish.
int InputMonkey::gap() {
    // One draw is tested against rising limits, so the shares are the differences: 20% no frame,
    // 55% one, 20% two to four, 4% five to 30, and 1% 30 to 120.
    const double r = chance();
    if (r < 0.2) return 0;
    if (r < 0.75) return 1;
    if (r < 0.95) return uniform(2, 4);
    if (r < 0.99) return uniform(5, 30);
    return uniform(30, 120);
}

glm::vec2 InputMonkey::point(double interestShare) {
    glm::vec2 p;
    // The interest callback may decline by returning false; the point is then picked from the
    // whole screen as if it had not been asked.
    if (interest_ && chance() < interestShare && interest_(random_, p)) return p;
    // At least 1, so that an empty screen still gives the distributions a valid range.
    const float w = static_cast<float>(std::max(screen_.x, 1));
    const float h = static_cast<float>(std::max(screen_.y, 1));
    if (chance() < 0.02) {  // beyond the edges
        // A fifth of the size past each edge: for a width of 540, x runs from -108 to 648.
        return {std::uniform_real_distribution<float>(-0.2f * w, 1.2f * w)(random_),
                std::uniform_real_distribution<float>(-0.2f * h, 1.2f * h)(random_)};
    }
    return {std::floor(std::uniform_real_distribution<float>(0, w)(random_)),
            std::floor(std::uniform_real_distribution<float>(0, h)(random_))};
}

// The offset is drawn for each axis on its own, so the result lies in a square around p and can be
// farther away than radius along a diagonal.
glm::vec2 InputMonkey::near(glm::vec2 p, float radius) {
    std::uniform_real_distribution<float> d(-radius, radius);
    return {p.x + d(random_), p.y + d(random_)};
}

void InputMonkey::push(Kind kind, int id, glm::vec2 pos, int framesAfter, float steps) {
    MonkeyEvent e;
    e.kind = kind;
    e.id = id;
    e.pos = pos;
    e.steps = steps;
    e.framesAfter = framesAfter;
    plan_.push_back(e);
}

void InputMonkey::planTap(int finger, glm::vec2 p, int holdFrames) {
    push(Kind::TouchDown, finger, p, holdFrames);
    // Most taps lift where they began; some wobble within or past the tap tolerance.
    const glm::vec2 end = chance() < 0.7 ? p : near(p, chance() < 0.8 ? 6.0f : 30.0f);
    // Over all taps, 70% lift on the spot, 24% within 6 pixels per axis and 6% within 30.
    push(Kind::TouchUp, finger, end, gap());
}

// Puts all fingers down, moves them together in straight lines, then lifts them in random order.
// The fingers must be distinct, as each one gets its own down and its own end.
void InputMonkey::planTouchPath(const std::vector<int>& fingers, bool cancelAtEnd) {
    std::vector<glm::vec2> at, to;
    // One time in ten, all fingers land on exactly the same point, so the distance between them
    // starts at zero.
    const bool samePoint = fingers.size() > 1 && chance() < 0.1;
    for (size_t i = 0; i < fingers.size(); ++i) {
        at.push_back(samePoint && i > 0 ? at[0] : point(0.5));
        // A finger may also have its own start as its target; it then sends moves without changing
        // place.
        to.push_back(chance() < 0.15 ? at.back() : point(0.5));
        push(Kind::TouchDown, fingers[i], at.back(), chance() < 0.5 ? 0 : 1);
    }
    const int steps = uniform(1, 24);
    for (int s = 1; s <= steps; ++s) {
        // Ends at exactly 1, so the last move reaches the target: with 4 steps, t is 0.25, 0.5,
        // 0.75 and 1.
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        for (size_t i = 0; i < fingers.size(); ++i) {
            const glm::vec2 p = at[i] + (to[i] - at[i]) * t;
            // Only the last finger's move lets frames pass, so the moves of one step reach the
            // game in the same frame.
            const bool last = i + 1 == fingers.size();
            push(Kind::TouchMove, fingers[i], p, last ? (chance() < 0.9 ? 1 : gap()) : 0);
        }
    }
    std::vector<size_t> order(fingers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Shuffling indexes and not the fingers keeps each finger paired with its own end point.
    std::shuffle(order.begin(), order.end(), random_);
    for (size_t i : order)
        push(cancelAtEnd && chance() < 0.8 ? Kind::TouchCancel : Kind::TouchUp, fingers[i], to[i],
             gap());
}

// A press and release of one button, with moves between them when dragging. Without a drag, the
// button is released where it went down, after a gap() that may be zero frames.
void InputMonkey::planMouse(bool drag) {
    const double r = chance();
    // Button 0 in 85% of cases, button 1 in 8% and button 2 in 7%.
    const int button = r < 0.85 ? 0 : (r < 0.93 ? 1 : 2);
    const glm::vec2 from = point(0.6);
    if (chance() < 0.5) push(Kind::MouseMove, 0, from, chance() < 0.5 ? 0 : 1);
    push(Kind::MouseDown, button, from, drag ? 1 : gap());
    glm::vec2 end = from;
    if (drag) {
        end = point(0.5);
        const int steps = uniform(2, 20);
        for (int s = 1; s <= steps; ++s)
            push(Kind::MouseMove, 0, from + (end - from) * (static_cast<float>(s) / steps), 1);
    }
    push(Kind::MouseUp, button, end, gap());
}

void InputMonkey::planKey() {
    const auto key = chance() < 0.85 ? engine::Key::Escape : engine::Key::P;
    // In one case out of five the key goes down and up within a single frame.
    push(Kind::KeyDown, static_cast<int>(key), {}, chance() < 0.2 ? 0 : 1);
    push(Kind::KeyUp, static_cast<int>(key), {}, gap());
}

// Ends and moves without a matching start. Planned gestures use fingers 0 to 2, so a touch up or
// move for 3 to 9 belongs to no finger that is down; the cancel may also name 0 to 2.
void InputMonkey::planStray() {
    switch (uniform(0, 4)) {
        case 0:
            push(Kind::TouchUp, uniform(3, 9), point(0.2), gap());
            break;
        case 1:
            push(Kind::TouchMove, uniform(3, 9), point(0.2), gap());
            break;
        case 2:
            push(Kind::TouchCancel, uniform(0, 9), point(0.2), gap());
            break;
        case 3:
            push(Kind::MouseUp, uniform(0, 2), point(0.2), gap());
            break;
        default:
            push(Kind::KeyUp,
                 static_cast<int>(chance() < 0.5 ? engine::Key::Escape : engine::Key::P), {},
                 gap());
            break;
    }
}

void InputMonkey::planGesture() {
    if (chance() < keyRate_) {
        planKey();
        return;
    }
    // The limits are running percentages, so a gesture's share is its limit minus the one before:
    // 30% taps, 4% double taps, 4% long presses, 17% one-finger paths, and so on. To change one
    // share, shift the limits after it as well.
    const double r = chance() * 100.0;
    if (r < 30) {
        planTap(uniform(0, 2), point(0.6), chance() < 0.7 ? uniform(0, 2) : gap());
    } else if (r < 34) {  // double tap
        const glm::vec2 p = point(0.6);
        planTap(0, p, 1);
        // The second tap lands within 3 pixels per axis of the first, but the gap() after the
        // first lift can still make the pair slow.
        planTap(0, near(p, 3), 1);
    } else if (r < 38) {  // long press
        planTap(uniform(0, 2), point(0.6), uniform(30, 90));
    } else if (r < 55) {
        planTouchPath({uniform(0, 2)}, false);
    } else if (r < 61) {  // pinch
        const int a = uniform(0, 2);
        // The modulo picks a different second finger within 0 to 2: a = 2 pairs with 0.
        planTouchPath({a, (a + 1) % 3}, false);
    } else if (r < 64) {
        planTouchPath({0, 1, 2}, chance() < 0.3);
    } else if (r < 67) {
        planTouchPath({uniform(0, 2)}, true);
    } else if (r < 80) {
        planMouse(false);
    } else if (r < 86) {
        planMouse(true);
    } else if (r < 90) {  // the pointer wanders
        const int moves = uniform(1, 6);
        for (int i = 0; i < moves; ++i) push(Kind::MouseMove, 0, point(0.3), 1);
    } else if (r < 94) {
        // The step count can be 0, which sends a wheel event that turns nothing.
        push(Kind::Wheel, 0, {}, gap(), static_cast<float>(uniform(-3, 3)));
    } else if (r < 96) {
        planStray();
    } else {  // a pause
        // Waiting is only possible as the frames after an event, so a pause needs a pointer move
        // to carry it.
        push(Kind::MouseMove, 0, point(0.1), uniform(10, 90));
    }
}

// An event of another gesture that cuts in: a short tap of another finger (its end put
// somewhere later in the plan), a wheel step or a pointer move.
bool InputMonkey::interject(MonkeyEvent& out) {
    // Cuts in only while a gesture is under way, in about 5% of calls.
    if (plan_.empty() || chance() >= 0.05) return false;
    out = MonkeyEvent{};
    const double r = chance();
    if (r < 0.6) {
        out.kind = Kind::TouchDown;
        // This may be a finger the current gesture already holds, so a second down for the same
        // finger can occur.
        out.id = uniform(0, 2);
        out.pos = point(0.5);
        out.framesAfter = chance() < 0.5 ? 0 : 1;
        MonkeyEvent up = out;
        up.kind = chance() < 0.9 ? Kind::TouchUp : Kind::TouchCancel;
        up.framesAfter = 1;
        // The down is returned at once and its end goes into the plan, so the end always comes
        // later. With 5 events planned, the position is 0 to 5, where 5 appends.
        const auto where = static_cast<long>(uniform(0, static_cast<int>(plan_.size())));
        plan_.insert(plan_.begin() + where, up);
    } else if (r < 0.8) {
        out.kind = Kind::Wheel;
        out.steps = static_cast<float>(uniform(-2, 2));
        out.framesAfter = 0;
    } else {
        out.kind = Kind::MouseMove;
        out.pos = point(0.3);
        out.framesAfter = 0;
    }
    return true;
}

MonkeyEvent InputMonkey::next() {
    MonkeyEvent e;
    if (interject(e)) return e;
    // Every branch of planGesture() pushes at least one event, so front() is valid below.
    if (plan_.empty()) planGesture();
    e = plan_.front();
    plan_.pop_front();
    return e;
}

// Planned releases are dropped too, so a finger, button or key that is down gets no up event from
// the plan. The random stream carries on from where it was.
void InputMonkey::forgetHeld() {
    plan_.clear();
}

// Passes on the event alone; running framesAfter frames is left to the caller.
void InputMonkey::inject(const MonkeyEvent& e, engine::Input& input) {
    switch (e.kind) {
        case Kind::TouchDown:
            input.injectTouch(e.id, engine::TouchPhase::Began, e.pos);
            break;
        case Kind::TouchMove:
            input.injectTouch(e.id, engine::TouchPhase::Moved, e.pos);
            break;
        case Kind::TouchUp:
            input.injectTouch(e.id, engine::TouchPhase::Ended, e.pos);
            break;
        case Kind::TouchCancel:
            input.injectTouch(e.id, engine::TouchPhase::Canceled, e.pos);
            break;
        case Kind::MouseDown:
            input.injectMouseButton(e.id, true, e.pos);
            break;
        case Kind::MouseMove:
            input.injectMouseMove(e.pos);
            break;
        case Kind::MouseUp:
            input.injectMouseButton(e.id, false, e.pos);
            break;
        case Kind::Wheel:
            input.injectWheel(e.steps);
            break;
        case Kind::KeyDown:
            input.injectKey(static_cast<engine::Key>(e.id), true);
            break;
        case Kind::KeyUp:
            input.injectKey(static_cast<engine::Key>(e.id), false);
            break;
    }
}

}  // namespace monkey
