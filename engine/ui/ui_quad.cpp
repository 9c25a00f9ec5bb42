#include "engine/ui/ui_quad.h"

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

void drawUIQuad(const UIDrawContext& context, const UIRect& rect, const DeviceTexture* texture,
                Color color, QuadUV uv) {
    const glm::vec2 lo = rect.min * context.pixelsPerUnit;
    const glm::vec2 hi = rect.max() * context.pixelsPerUnit;
    const PixelRect r{lo.x, context.outputHeight - hi.y, hi.x - lo.x, hi.y - lo.y};
    drawDeviceQuad(context.device, r, texture, color, uv);
}

}  // namespace engine
