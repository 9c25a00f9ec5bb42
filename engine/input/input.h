#pragma once
// Input: touches, mouse, wheel and keys, polled once per frame.
//
// Events arrive through the inject* calls (from the SDL event pump, the script driver and
// tests) and are queued; beginFrame applies the queue, so every component sees the same
// state for the whole frame. Positions are screen pixels with the origin at the bottom-left
// and y up (drawable pixels, so high-DPI windows are exact).
//
// Touches keep the platform's order: a finger joins the end of the list when it begins and
// keeps its place until it is gone. A finger with no event in a frame is Stationary; an
// ended or canceled finger is reported in that one frame and removed at the next.
//
// One change per frame: within a frame every finger, the mouse and every key changes state
// at most once each way, so that nothing quick is lost. When a finger began this frame, its
// later events (moves, the end) wait for the next frame; when it ended this frame, a new
// began of the same id waits. Likewise a mouse button that went down this frame reports its
// release in the next one (a click inside one frame is down, then up a frame later), and a
// key pressed and released inside one frame is down (and held) in this frame and released
// in the next. Events that wait keep their order, and a channel's later events wait behind
// them (for the mouse: every later mouse event, pointer moves included). Moves of a finger
// within one frame merge: its position is the last one, deltaPosition their sum.
// The wheel never waits: its steps add up within the frame.
//
// A began for a finger that is already down (its end was lost) reports that finger as
// Canceled at its last position and the new touch in the next frame. Moves and ends of
// fingers that never began are dropped. A press of a held button or key is ignored (so is
// key repeat), as is a release of one that is not held.
//
// Keys count as pressed only after they have been seen up: a key that was already held when
// the game got the keyboard (Escape held at launch) does nothing until it is released and
// pressed again. Without a keyboard backend (headless, tests) every key starts seen up; a
// backend that has one calls forgetKeysSeenUp() when it starts and whenever the window loses
// the keyboard, and reports keys it sees up through injectKeySeenUp() (a release event
// counts as well).
//
// Touch-as-mouse: the platform's own synthesised mouse events are always dropped by the
// backend; when simulateMouseWithTouches() is on (the default), Input itself turns the
// first finger into the primary mouse button, so switching it off stops touches from also
// arriving as mouse input. The simulated button follows one finger from its began to its
// end: the pointer goes where that finger goes, button 0 goes down in the frame it began
// and up in the frame it ended or was canceled. Fingers that begin while another finger
// drives it (or in the frame it is released) do not drive it. If button 0 is already held by the
// mouse, the finger does not press it again; switching the setting off while a finger holds the
// button releases it at the next frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/subsystem.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0, 0};       // pixels, y up
    glm::vec2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Ctrl stands for either Control key.
enum class Key { Unknown, Escape, P, F11, Space, Return, Left, Right, Up, Down, H, Z, Ctrl };
// "Escape", "P", "F11", "Space", "Return", "Left", ... (case-insensitive); Unknown otherwise.
Key keyFromName(std::string_view name);
const char* keyName(Key key);

class Input : public Subsystem {
public:
    Input();
    ~Input() override;

    // --- polled state of this frame ---
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool touchSupported() const { return touchSupported_; }

    // Button 0 is the primary button, 1 the secondary, 2 the middle one; 0..7 exist.
    bool mouseButtonDown(int button) const;  // went down this frame
    bool mouseButtonUp(int button) const;    // went up this frame
    bool mouseButton(int button) const;      // held
    glm::vec2 mousePosition() const { return mousePosition_; }
    bool mousePresent() const { return mousePresent_; }
    // "Mouse ScrollWheel": wheel steps this frame (positive = away from the user); 0 for
    // unknown axes.
    float axis(std::string_view name) const;

    bool keyDown(Key key) const;  // went down this frame
    bool key(Key key) const;      // held

    bool simulateMouseWithTouches() const { return simulateMouseWithTouches_; }
    void setSimulateMouseWithTouches(bool on) { simulateMouseWithTouches_ = on; }

    // --- injection (applied at the next beginFrame, in order) ---
    // phase: Began, Moved, Ended or Canceled; a finger that stays put is Stationary on its own.
    void injectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void injectMouseButton(int button, bool down, glm::vec2 position);
    void injectMouseMove(glm::vec2 position);
    void injectWheel(float steps);
    void injectKey(Key key, bool down);
    // The platform sees `key` up now (it reports the state, not a release).
    void injectKeySeenUp(Key key);
    // From now on no key counts as pressed until it has been seen up.
    void forgetKeysSeenUp();
    // While an overlay covers the game (a full-screen advert), presses are its own: a finger
    // that begins or a mouse button that goes down then is left out of the polled state,
    // and so are its later moves and its release (dropped as those of a finger that never
    // began, or of a button that is not held). Fingers and buttons already down go on as
    // before. Takes effect at the next beginFrame.
    void setOverlayTakesPresses(bool on) { overlayTakesPresses_ = on; }
    // A press went to the overlay in this frame.
    bool overlayPressed() const { return overlayPressed_; }
    // The platform reports touch hardware (phones) or a mouse (desktop).
    void setTouchSupported(bool on) { touchSupported_ = on; }
    void setMousePresent(bool on) { mousePresent_ = on; }

    void beginFrame(Engine& engine) override;
    // Events still queued or waiting want the next frame at once, and so does a frame in
    // which something changed (a finger moved, a button or key went down or up, the
    // wheel turned), so that the next one reports it settled.
    double secondsUntilDue(const Engine& engine) const override;

private:
    enum class EventKind : std::uint8_t { Touch, MouseButton, MouseMove, Wheel, Key, KeysSeen };
    struct Event {
        EventKind kind;
        TouchPhase phase = TouchPhase::Began;  // Touch
        bool down = false;                     // MouseButton, Key; KeysSeen: seen up
        int id = 0;                            // finger id, mouse button, or the Key
        glm::vec2 position{0, 0};              // Touch, MouseButton, MouseMove
        float steps = 0;                       // Wheel
    };
    // What must not change twice in one frame: one finger, the mouse, one key.
    struct Channel {
        EventKind kind;  // Touch, MouseButton (the whole mouse) or Key
        int id;
        bool operator==(const Channel&) const = default;
    };

    static Channel channelOf(const Event& e);
    // Applies `e` to this frame's state; false when it must wait for the next frame.
    bool apply(const Event& e);
    bool applyTouch(const Event& e);
    bool applyMouseButton(const Event& e);
    bool applyKey(const Event& e);
    void simulateMouse();
    Touch* findTouch(int fingerId);

    std::vector<Event> queue_;      // injected since the last beginFrame
    std::vector<Event> work_;       // the events of the frame being applied
    std::vector<Event> waiting_;    // carried over to the next frame, in order
    std::vector<Channel> blocked_;  // channels whose events wait for the next frame

    std::vector<Touch> touches_;
    glm::vec2 mousePosition_{0, 0};
    std::uint8_t held_ = 0, down_ = 0, up_ = 0;  // bit per mouse button 0..7
    float wheel_ = 0;
    std::vector<Key> keysDown_;
    std::vector<Key> keysUp_;  // released this frame (only to keep one change per frame)
    std::vector<Key> keysHeld_;
    std::uint32_t keysSeenUp_ = ~0u;  // bit per Key: seen up since the keyboard came
    int simulatedFinger_ = -1;     // finger driving the simulated mouse
    bool simulatedPress_ = false;  // that finger's press is what holds button 0
    bool simulateMouseWithTouches_ = true;
    bool overlayTakesPresses_ = false;
    bool overlayPressed_ = false;
    bool touchSupported_ = false;
    bool mousePresent_ = true;
};

}  // namespace engine
