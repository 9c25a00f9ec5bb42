#pragma once
// The UI layout pass: what the UISystem runs over every canvas each frame (at the start of
// the frame and again after the updates), before hit tests and drawing. For each active
// object, parents before children:
//   1. its own rect: an OrientationLayout picks its anchors, a SafeArea covers the safe part
//      of the screen, a ContentSizeFitter sizes it to its layout (width, then height);
//   2. its layout places its children: a GridLayout or a Horizontal/VerticalLayoutGroup;
//      a Button applies its look;
//   3. its children, the same way;
//   4. a ScrollRect on it clamps its content, which now has its size.
// Disabled components take no part. No allocation.
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;

// Lays out `canvas` (active and enabled) whose rect is `canvasRect` (canvas units).
void layoutCanvas(const Canvas& canvas, const UIRect& canvasRect);

}  // namespace engine
