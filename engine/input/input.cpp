/*
 * Turns queued input events into one steady state per frame. The inject calls only append to
 * queue_; beginFrame clears the last frame's changes, then plays waiting_ and queue_ through
 * apply, which refuses an event that has to wait for the next frame. A refused event goes to
 * waiting_ and its channel to blocked_, which holds back that channel's later events too. The
 * overlay filter and then simulateMouse run last, because they work on the finished touches and
 * button bits.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Must not exceed 8, since held_, down_ and up_ keep one bit per button in a std::uint8_t.
constexpr int kMouseButtons = 8;

bool finite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
bool contains(const std::vector<Key>& keys, Key k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}
std::uint8_t bit(int button) {
    return static_cast<std::uint8_t>(1u << button);
}
// Key::P has the value 2, so its mask is 4.
std::uint32_t keyBit(Key k) {
    static_assert(static_cast<int>(Key::Down) < 32, "one bit per key");
    return 1u << static_cast<int>(k);
}
}  // namespace

Input::Input() = default;
Input::~Input() = default;

// --------------------------------------------------------------------------- polled state

bool Input::mouseButtonDown(int button) const {
    // The range test comes first because shifting by a negative or too large count is undefined.
    return button >= 0 && button < kMouseButtons && (down_ & bit(button)) != 0;
}
bool Input::mouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && (up_ & bit(button)) != 0;
}
bool Input::mouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && (held_ & bit(button)) != 0;
}

float Input::axis(std::string_view name) const {
    return name == "Mouse ScrollWheel" ? wheel_ : 0.0f;
}

bool Input::keyDown(Key k) const {
    return contains(keysDown_, k);
}
bool Input::key(Key k) const {
    return contains(keysHeld_, k);
}

// --------------------------------------------------------------------------- injection

void Input::injectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    // Stationary is set by beginFrame alone. A position that is not finite is refused here, as it
    // would spoil the finger's summed deltaPosition.
    if (phase == TouchPhase::Stationary || !finite(position)) return;
    Event e{EventKind::Touch};
    e.phase = phase;
    e.id = fingerId;
    e.position = position;
    queue_.push_back(e);
}

void Input::injectMouseButton(int button, bool down, glm::vec2 position) {
    if (button < 0 || button >= kMouseButtons || !finite(position)) return;
    Event e{EventKind::MouseButton};
    e.down = down;
    e.id = button;
    e.position = position;
    queue_.push_back(e);
}

void Input::injectMouseMove(glm::vec2 position) {
    if (!finite(position)) return;
    Event e{EventKind::MouseMove};
    e.position = position;
    queue_.push_back(e);
}

void Input::injectWheel(float steps) {
    if (!std::isfinite(steps) || steps == 0) return;
    Event e{EventKind::Wheel};
    e.steps = steps;
    queue_.push_back(e);
}

void Input::injectKey(Key k, bool down) {
    if (k == Key::Unknown) return;
    Event e{EventKind::Key};
    e.down = down;
    e.id = static_cast<int>(k);
    queue_.push_back(e);
}

void Input::injectKeySeenUp(Key k) {
    if (k == Key::Unknown) return;
    Event e{EventKind::KeysSeen};
    e.down = true;
    e.id = static_cast<int>(k);
    queue_.push_back(e);
}

// Keys already in keysHeld_ stay held until their release event arrives; only new presses are
// affected.
void Input::forgetKeysSeenUp() {
    Event e{EventKind::KeysSeen};
    e.down = false;
    queue_.push_back(e);
}

// --------------------------------------------------------------------------- the frame

void Input::beginFrame(Engine&) {
    // Last frame's ends leave; the other fingers stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    down_ = up_ = 0;
    wheel_ = 0;
    keysDown_.clear();
    keysUp_.clear();
    blocked_.clear();

    // The events that waited come first, then the ones injected since.
    work_.swap(waiting_);
    // The swap left waiting_ empty, because work_ was cleared at the end of the last frame, so the
    // loop can refill it while it reads work_.
    work_.insert(work_.end(), queue_.begin(), queue_.end());
    queue_.clear();
    for (const Event& e : work_) {
        if (e.kind == EventKind::Wheel) {
            wheel_ += e.steps;
            continue;
        }
        if (e.kind == EventKind::KeysSeen) {
            // In order with the key events around it, and never waiting.
            if (e.down)
                keysSeenUp_ |= keyBit(static_cast<Key>(e.id));
            else
                keysSeenUp_ = 0;
            continue;
        }
        const Channel ch = channelOf(e);
        // Take button 0 going down, up and then a pointer move, all in one frame. The press is
        // applied, the release is refused and blocks the mouse channel, and the move then waits
        // without being tried. The next frame applies both in order.
        const bool waiting = std::find(blocked_.begin(), blocked_.end(), ch) != blocked_.end();
        if (waiting || !apply(e)) {
            if (!waiting) blocked_.push_back(ch);
            waiting_.push_back(e);
        }
    }
    work_.clear();
    overlayPressed_ = false;
    // Has to come before simulateMouse, or a finger taken by the overlay would still press button
    // 0.
    if (overlayTakesPresses_) {
        const auto began = [](const Touch& t) { return t.phase == TouchPhase::Began; };
        if (std::any_of(touches_.begin(), touches_.end(), began)) {
            overlayPressed_ = true;
            // With the finger gone from touches_, applyTouch finds nothing for its later moves and
            // end, and drops them.
            std::erase_if(touches_, began);
        }
        if (down_ != 0) {
            overlayPressed_ = true;
            // Clearing the held bit as well makes the later release count as one of a button that
            // is not held, so it sets no up_ bit.
            held_ &= static_cast<std::uint8_t>(~down_);
            down_ = 0;
        }
    }
    simulateMouse();
}

double Input::secondsUntilDue(const Engine&) const {
    if (!queue_.empty() || !waiting_.empty()) return 0;
    // A key that is merely held, or a finger that stands still, does not ask for a frame. Only
    // this frame's changes do, and the next beginFrame clears them.
    if (down_ != 0 || up_ != 0 || wheel_ != 0 || !keysDown_.empty() || !keysUp_.empty()) return 0;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Stationary) return 0;
    return kNeverDue;
}

Input::Channel Input::channelOf(const Event& e) {
    switch (e.kind) {
        case EventKind::Touch:
            return {EventKind::Touch, e.id};
        case EventKind::Key:
            return {EventKind::Key, e.id};
        // Moves share the buttons' channel: a move that overtook a waiting release would send the
        // pointer ahead, and the release would then pull it back to its own position.
        case EventKind::MouseButton:
        case EventKind::MouseMove:
        case EventKind::Wheel:
        case EventKind::KeysSeen:
            break;
    }
    return {EventKind::MouseButton, 0};  // the whole mouse is one channel
}

bool Input::apply(const Event& e) {
    switch (e.kind) {
        case EventKind::Touch:
            return applyTouch(e);
        case EventKind::MouseButton:
            return applyMouseButton(e);
        case EventKind::MouseMove:
            mousePosition_ = e.position;
            return true;
        case EventKind::Key:
            return applyKey(e);
        case EventKind::Wheel:
            wheel_ += e.steps;
            return true;
        case EventKind::KeysSeen:
            return true;  // applied in beginFrame
    }
    return true;
}

// The pointer is good only until touches_ gains or loses an element.
Touch* Input::findTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::applyTouch(const Event& e) {
    Touch* t = findTouch(e.id);
    if (e.phase == TouchPhase::Began) {
        if (!t) {
            touches_.push_back({e.id, e.position, {0, 0}, TouchPhase::Began});
            return true;
        }
        // Down already: its end was lost. Cancel the old touch now, begin the new one next.
        if (t->phase == TouchPhase::Stationary || t->phase == TouchPhase::Moved)
            t->phase = TouchPhase::Canceled;
        return false;
    }
    if (!t) return true;  // never began: dropped
    if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended ||
        t->phase == TouchPhase::Canceled)
        return false;  // began or ended this frame: the rest waits
    // Must precede the update of position. Moves from x = 10 to 13 and then 18 add 3 and 5, giving
    // a delta of 8; an end at a new position adds its last stretch too.
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    t->phase = e.phase;  // Moved, Ended or Canceled
    return true;
}

bool Input::applyMouseButton(const Event& e) {
    const std::uint8_t b = bit(e.id);
    if (e.down) {
        if ((held_ & b) == 0) {
            if (up_ & b) return false;  // released this frame: pressed again next frame
            held_ |= b;
            down_ |= b;
        }
    } else if (held_ & b) {
        if (down_ & b) return false;  // pressed this frame: released next frame
        held_ &= static_cast<std::uint8_t>(~b);
        up_ |= b;
        // The simulated press is over, so when the finger lifts later, simulateMouse reports no
        // second release.
        if (e.id == 0) simulatedPress_ = false;
    }
    // Also reached by ignored presses and releases, which still move the pointer. A refused event
    // returned earlier, so its position waits with it.
    mousePosition_ = e.position;
    return true;
}

bool Input::applyKey(const Event& e) {
    const Key k = static_cast<Key>(e.id);
    if (e.down) {
        if ((keysSeenUp_ & keyBit(k)) == 0) return true;  // held since before we looked
        if (contains(keysHeld_, k)) return true;          // repeat
        if (contains(keysUp_, k)) return false;  // released this frame: pressed again next
        keysHeld_.push_back(k);
        keysDown_.push_back(k);
    } else {
        // Set even if the release itself has to wait; setting it again next frame changes nothing.
        keysSeenUp_ |= keyBit(k);  // also the release of a key held since before we looked
        if (!contains(keysHeld_, k)) return true;
        if (contains(keysDown_, k)) return false;  // pressed this frame: released next
        std::erase(keysHeld_, k);
        keysUp_.push_back(k);
    }
    return true;
}

void Input::simulateMouse() {
    const std::uint8_t b0 = bit(0);
    // Lets go of button 0 only if the finger's own press holds it. A button that the mouse held
    // first stays down, and the finger merely stops driving the pointer.
    auto release = [&] {
        if (simulatedPress_ && (held_ & b0) && !(down_ & b0)) {
            held_ &= static_cast<std::uint8_t>(~b0);
            up_ |= b0;
        }
        simulatedPress_ = false;
        simulatedFinger_ = -1;
    };
    if (!simulateMouseWithTouches_) {
        if (simulatedFinger_ >= 0 || simulatedPress_) release();
        return;
    }
    if (simulatedFinger_ >= 0) {
        const Touch* t = findTouch(simulatedFinger_);
        if (!t) return release();
        if (t->phase == TouchPhase::Moved) mousePosition_ = t->position;
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            mousePosition_ = t->position;
            release();
        }
        // No new finger is chosen in the frame the old one ends. One that began in this frame is
        // no longer Began in the next, so it never takes over.
        return;
    }
    for (const Touch& t : touches_) {
        if (t.phase != TouchPhase::Began) continue;
        simulatedFinger_ = t.fingerId;
        mousePosition_ = t.position;
        // If the mouse holds button 0 or released it in this frame, the finger drives the pointer
        // without pressing; a press right after the release would be a second change in one frame.
        if (!(held_ & b0) && !(up_ & b0)) {
            held_ |= b0;
            down_ |= b0;
            simulatedPress_ = true;
        }
        return;
    }
}

}  // namespace engine
