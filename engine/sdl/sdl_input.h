#pragma once
// SdlInputTranslator: turns SDL's input events into injections into engine::Input.
//
// The window's event pump hands every event to translate(); what is not input is ignored.
// Positions become drawable pixels with y up (origin bottom-left):
//   - fingers: SDL's normalised window coordinates times the drawable size, y flipped;
//   - mouse: window coordinates scaled by drawable / window size (high-DPI), y flipped:
//     y_up = drawableHeight - y_window * drawableHeight / windowHeight.
// Dropped: mouse events that SDL synthesises from touches (`which == SDL_TOUCH_MOUSEID`;
// Input makes its own touch-as-mouse), finger events synthesised from the mouse
// (`touchId == SDL_MOUSE_TOUCHID`) and key repeats.
//
// Finger ids: SDL's ids can be large or reused across touch devices, and the touch hub
// reserves id 100 for the mouse, so each finger gets the smallest engine id (0, 1, 2, ...)
// not held by another finger that is down, from its down event to its up event.
//
// Mouse buttons: left = 0, right = 1, middle = 2, X1 = 3, X2 = 4. Wheel: vertical steps,
// positive away from the user (a "flipped" wheel is turned back). Keys: Escape and the
// phone's back button (SDL_SCANCODE_AC_BACK / SDLK_AC_BACK) are Key::Escape; P, F11,
// Space, Return (and keypad Enter), arrows.
//
// Keys held before the window had the keyboard: SDL does not know them, and reports them
// as fresh presses when they first reach the window (the platform's report on focus, or the
// key's auto-repeat). So the window's keyboard focus (SDL_WINDOWEVENT_FOCUS_GAINED / _LOST,
// handed to translate() too) makes Input forget which keys it saw up, and a key is told seen
// up to Input only by a press that comes kKeySettleMillis or more after the focus: a press
// sooner than that, and the repeats that follow it, do nothing until the key is released
// (Input sees the release). The price: a deliberate press within that first quarter of a
// second after the window gets the keyboard is taken for a held key.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace engine {

class SdlInputTranslator {
public:
    static constexpr std::uint32_t kKeySettleMillis = 250;

    // Injects what `event` means into `input`. `windowSize` is the window's size in window
    // coordinates (SDL_GetWindowSize), `drawableSize` in drawable pixels
    // (SDL_GetRendererOutputSize or SDL_GL_GetDrawableSize). Returns true when something
    // was injected.
    bool translate(const SDL_Event& event, Input& input, glm::ivec2 windowSize,
                   glm::ivec2 drawableSize);

    // Forgets every finger (e.g. after the window lost its touches); ids start again at 0.
    void reset() { fingers_.clear(); }


private:
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;  // engine finger id
    };
    int fingerIdFor(const SDL_TouchFingerEvent& e, bool create);
    void releaseFinger(const SDL_TouchFingerEvent& e);

    std::vector<Finger> fingers_;  // fingers that are down
    // When the window last got the keyboard (SDL event time, ms); none before it has.
    bool keyboardFocus_ = false;
    std::uint32_t focusSince_ = 0;
    std::uint32_t reportedUp_ = 0;  // bit per engine key told seen up since then
};

// The engine key of an SDL key event; Key::Unknown for keys the engine does not report.
Key keyFromSdl(const SDL_Keysym& keysym);
// The engine mouse button of an SDL button (SDL_BUTTON_LEFT, ...); -1 for others.
int mouseButtonFromSdl(std::uint8_t sdlButton);

}  // namespace engine
