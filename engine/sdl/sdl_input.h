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
#include <SDL.h>

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace engine {

class SdlInputTranslator {
public:
    // Injects what `event` means into `input`. `windowSize` is the window's size in window
    // coordinates (SDL_GetWindowSize), `drawableSize` in drawable pixels
    // (SDL_GetRendererOutputSize or SDL_GL_GetDrawableSize). Returns true when something
    // was injected.
    bool translate(const SDL_Event& event, Input& input, glm::ivec2 windowSize,
                   glm::ivec2 drawableSize);

    // Forgets every finger (e.g. after the window lost its touches); ids start again at 0.
    void reset() { fingers_.clear(); }

    // After each event pump: while the window has the keyboard, tells `input` once about
    // every engine key that SDL's keyboard state shows up; when the window loses the
    // keyboard, has `input` forget which keys it saw up (a key held while away, or at
    // launch, must be released before it acts).
    void syncKeyboard(Input& input, bool hasKeyboardFocus);

private:
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;  // engine finger id
    };
    int fingerIdFor(const SDL_TouchFingerEvent& e, bool create);
    void releaseFinger(const SDL_TouchFingerEvent& e);

    std::vector<Finger> fingers_;  // fingers that are down
    bool keyboardFocus_ = false;
    std::uint32_t reportedUp_ = 0;  // bit per engine key told up since the keyboard came
};

// The engine key of an SDL key event; Key::Unknown for keys the engine does not report.
Key keyFromSdl(const SDL_Keysym& keysym);
// The engine mouse button of an SDL button (SDL_BUTTON_LEFT, ...); -1 for others.
int mouseButtonFromSdl(std::uint8_t sdlButton);

}  // namespace engine
