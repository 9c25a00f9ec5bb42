/*
 * Turns SDL events into calls on Input, giving positions in drawable pixels with y upwards.
 * translate handles one event at a time and returns true when it used it. Between events it
 * remembers which fingers are down, under small ids of its own, and which keys it has reported as
 * up since the keyboard focus last changed. Events must therefore arrive in order, a finger's
 * press before its moves.
 */
#include "engine/sdl/sdl_input.h"

#include <algorithm>

namespace engine {

namespace {

// Drawable pixels per window unit: a window 800 wide with a 1600-pixel drawable gives 2. A window
// size of zero gives 1, which avoids dividing by zero.
glm::vec2 scaleOf(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    return {windowSize.x > 0 ? static_cast<float>(drawableSize.x) / windowSize.x : 1.0f,
            windowSize.y > 0 ? static_cast<float>(drawableSize.y) / windowSize.y : 1.0f};
}

// Window coordinates (y down) to drawable pixels (y up).
glm::vec2 mousePoint(int x, int y, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At scale 2 with a drawable 1200 high, y = 100 becomes 1200 - 200 = 1000.
    const glm::vec2 s = scaleOf(windowSize, drawableSize);
    return {static_cast<float>(x) * s.x,
            static_cast<float>(drawableSize.y) - static_cast<float>(y) * s.y};
}

// Normalised window coordinates (0..1, y down) to drawable pixels (y up).
glm::vec2 fingerPoint(const SDL_TouchFingerEvent& e, glm::ivec2 drawableSize) {
    // Touches arrive as fractions, so the window size is not needed: y = 0.25 in a drawable 1200
    // high becomes 900.
    return {e.x * static_cast<float>(drawableSize.x),
            (1.0f - e.y) * static_cast<float>(drawableSize.y)};
}

}  // namespace

Key keyFromSdl(const SDL_Keysym& keysym) {
    // The back key is recognised by its scancode as well as by its keycode below, so either one is
    // enough to act as Escape.
    if (keysym.scancode == SDL_SCANCODE_AC_BACK) return Key::Escape;
    switch (keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_p:
            return Key::P;
        case SDLK_F11:
            return Key::F11;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_h:
            return Key::H;
        case SDLK_z:
            return Key::Z;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        default:
            return Key::Unknown;
    }
}

// Right is 1 and middle is 2 here, the reverse of SDL's own order, so the numbers cannot be passed
// straight through. Unlisted buttons give -1, which translate ignores.
int mouseButtonFromSdl(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// Finds a finger by touch device and finger id together. With create set, a new finger takes the
// smallest id not in use: with 0 and 2 down it gets 1. Without it, an unknown finger gives -1.
int SdlInputTranslator::fingerIdFor(const SDL_TouchFingerEvent& e, bool create) {
    for (const Finger& f : fingers_)
        if (f.touch == e.touchId && f.finger == e.fingerId) return f.id;
    if (!create) return -1;
    int id = 0;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({e.touchId, e.fingerId, id});
    return id;
}

void SdlInputTranslator::releaseFinger(const SDL_TouchFingerEvent& e) {
    std::erase_if(fingers_,
                  [&](const Finger& f) { return f.touch == e.touchId && f.finger == e.fingerId; });
}

bool SdlInputTranslator::translate(const SDL_Event& event, Input& input, glm::ivec2 windowSize,
                                   glm::ivec2 drawableSize) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // SDL can turn mouse input into touches and touches into mouse input. Dropping the
            // made-up events here and in the mouse cases keeps one action from being counted
            // twice.
            if (f.touchId == SDL_MOUSE_TOUCHID) return false;
            const int id = fingerIdFor(f, event.type == SDL_FINGERDOWN);
            if (id < 0) return false;  // moves and lifts of a finger we never saw go down
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            // The id is already held in a local, so the entry can go before the touch is reported;
            // the next finger down may then reuse the number.
            if (phase == TouchPhase::Ended) releaseFinger(f);
            input.injectTouch(id, phase, fingerPoint(f, drawableSize));
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID) return false;
            const int button = mouseButtonFromSdl(b.button);
            if (button < 0) return false;
            input.injectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                    mousePoint(b.x, b.y, windowSize, drawableSize));
            return true;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return false;
            input.injectMouseMove(mousePoint(m.x, m.y, windowSize, drawableSize));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = event.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) return false;
#if SDL_VERSION_ATLEAST(2, 0, 18)
            float steps = w.preciseY;
#else
            float steps = static_cast<float>(w.y);
#endif
            if (w.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            // A purely sideways scroll has no vertical steps and is not passed on.
            if (steps == 0) return false;
            input.injectWheel(steps);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) return false;
            const Key k = keyFromSdl(event.key.keysym);
            if (k == Key::Unknown) return false;
            // Each key has its own bit in reportedUp_, so the values of Key must stay below 32.
            const std::uint32_t bit = 1u << static_cast<int>(k);
            // A press long enough after the focus means the key was up until then.
            if (event.type == SDL_KEYDOWN && keyboardFocus_ && (reportedUp_ & bit) == 0 &&
                event.key.timestamp - focusSince_ >= kKeySettleMillis) {
                input.injectKeySeenUp(k);
                reportedUp_ |= bit;
            }
            input.injectKey(k, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Gaining and losing the focus both wipe what was known, because keys can change
                // unseen while another window has the keyboard.
                keyboardFocus_ = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                focusSince_ = event.window.timestamp;
                reportedUp_ = 0;
                input.forgetKeysSeenUp();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine
