#pragma once
// ScreenInsets: how far the usable part of the screen stays in from each edge (a notch, the
// rounded corners, a system bar), in screen pixels (the window's drawable pixels, as Input
// and the render output count them; the same as window pixels except on high-DPI screens).
// Filled by the platform on phones and by `--safe-area L,T,R,B` (window pixels, converted by
// the SDL runtime) on the command line; the UISystem keeps them (setSafeAreaInsets) and
// SafeArea lays its rect out inside them.
namespace engine {

struct ScreenInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

}  // namespace engine
