#pragma once
// ScreenInsets: how far the usable part of the screen stays in from each edge (a notch, the
// rounded corners, a system bar), in window pixels. Filled by the platform on phones and by
// `--safe-area L,T,R,B` on the command line; the UISystem keeps them (UISystem::
// setSafeAreaInsets) and SafeArea lays its rect out inside them.
namespace engine {

struct ScreenInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

}  // namespace engine
