#pragma once
// Draws one axis-aligned UI quad (canvas units in, device pixels out).
#include "engine/render/render_device.h"
#include "engine/ui/graphic.h"

namespace engine {

struct QuadUV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v down, as the device counts
};

// `rect` in canvas units, y up; converted with the context's scale and flipped to y down,
// and cut to the context's clip.
void drawUIQuad(const UIDrawContext& context, const UIRect& rect, const DeviceTexture* texture,
                Color color, QuadUV uv = {});
// A rect already in device pixels (y down), cut to the context's clip.
void drawClippedQuad(const UIDrawContext& context, const PixelRect& r, const DeviceTexture* texture,
                     Color color, QuadUV uv = {});
// The part of `r` inside `clip` with the texture coordinates of that part (the quads are
// axis-aligned, so cutting them is exact). False when nothing of `r` is left.
bool clipQuad(PixelRect& r, QuadUV& uv, const PixelRect& clip);
// The same for a rect already in device pixels, y down.
void drawDeviceQuad(RenderDevice& device, const PixelRect& r, const DeviceTexture* texture,
                    Color color, QuadUV uv = {});

}  // namespace engine
