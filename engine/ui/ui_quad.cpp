/*
 * Takes a quad from canvas units to the device in three steps: drawUIQuad converts and flips it,
 * drawClippedQuad cuts it, and drawDeviceQuad submits it as two triangles. Callers can enter at
 * whichever step matches their units.
 */
#include "engine/ui/ui_quad.h"

#include <algorithm>
#include <array>

namespace engine {

void drawDeviceQuad(RenderDevice& device, const PixelRect& r, const DeviceTexture* texture,
                    Color color, QuadUV uv) {
    const std::array<Vertex2D, 4> v{{
        {{r.x, r.y}, color, {uv.u0, uv.v0}},
        {{r.x + r.w, r.y}, color, {uv.u1, uv.v0}},
        {{r.x + r.w, r.y + r.h}, color, {uv.u1, uv.v1}},
        {{r.x, r.y + r.h}, color, {uv.u0, uv.v1}},
    }};
    static constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    device.drawTriangles(texture, v, indices);
}

bool clipQuad(PixelRect& r, QuadUV& uv, const PixelRect& clip) {
    const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    const float x1 = std::min(r.x + r.w, clip.x + clip.w);
    const float y1 = std::min(r.y + r.h, clip.y + clip.h);
    // Written as negated comparisons so that NaN is rejected as well. The size checks also keep
    // the divisions below from dividing by zero. On false, r and uv are left unchanged.
    if (!(x1 > x0) || !(y1 > y0) || !(r.w > 0) || !(r.h > 0)) return false;
    // Texture coordinates follow the cut linearly.
    const float du = (uv.u1 - uv.u0) / r.w, dv = (uv.v1 - uv.v0) / r.h;
    // With r.x = 0, r.w = 100, u from 0 to 1 and a clip starting at x = 25, du is 0.01 and the new
    // u0 is 0.25.
    const QuadUV cut{uv.u0 + (x0 - r.x) * du, uv.v0 + (y0 - r.y) * dv, uv.u0 + (x1 - r.x) * du,
                     uv.v0 + (y1 - r.y) * dv};
    r = {x0, y0, x1 - x0, y1 - y0};
    uv = cut;
    return true;
}

void drawClippedQuad(const UIDrawContext& context, const PixelRect& rect,
                     const DeviceTexture* texture, Color color, QuadUV uv) {
    PixelRect r = rect;
    if (context.clipped && !clipQuad(r, uv, context.clip)) return;
    drawDeviceQuad(context.device, r, texture, color, uv);
}

void drawUIQuad(const UIDrawContext& context, const UIRect& rect, const DeviceTexture* texture,
                Color color, QuadUV uv) {
    const glm::vec2 lo = rect.min * context.pixelsPerUnit;
    const glm::vec2 hi = rect.max() * context.pixelsPerUnit;
    // The top edge becomes the origin: with a height of 100 and y from 10 to 30, r.y is 70 and r.h
    // is 20.
    const PixelRect r{lo.x, context.outputHeight - hi.y, hi.x - lo.x, hi.y - lo.y};
    drawClippedQuad(context, r, texture, color, uv);
}

}  // namespace engine
