/*
 * Draws a sprite, or a plain quad of color when there is none, and feeds what it shows into a
 * hash. Both draw and hashLook take the fitted rect from drawnRect, so the two agree on where the
 * picture lies when preserveAspect is on.
 */
#include "engine/ui/image.h"

#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/frame_hash.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_quad.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Image)

void Image::describe(ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite);
    c.field("preserveAspect", &Image::preserveAspect);
}

UIRect Image::drawnRect(const UIRect& rect) const {
    if (!preserveAspect || !sprite) return rect;
    const SpriteRect& sr = sprite->rect();
    // The negated comparisons reject NaN as well as zero and negative sizes, all of which would
    // spoil the ratios below.
    if (!(sr.width > 0) || !(sr.height > 0) || !(rect.size.x > 0) || !(rect.size.y > 0))
        return rect;
    const RectTransform* rt = object().getComponent<RectTransform>();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const float spriteRatio = sr.width / sr.height;
    UIRect out = rect;
    // The rect is wider than the sprite, so the height is kept. A square sprite in a 200 x 100
    // rect with pivot 0.5 becomes 100 wide and moves right by 50.
    if (rect.size.x / rect.size.y > spriteRatio) {
        out.size.x = rect.size.y * spriteRatio;
        out.min.x += (rect.size.x - out.size.x) * pivot.x;
    } else {
        out.size.y = rect.size.x / spriteRatio;
        out.min.y += (rect.size.y - out.size.y) * pivot.y;
    }
    return out;
}

void Image::draw(const UIDrawContext& context, const UIRect& rect) {
    const Color c = drawColor();
    if (!sprite) {
        drawUIQuad(context, rect, nullptr, c);
        return;
    }
    Texture* texture = sprite->texture().get();
    // A sprite without a usable texture draws nothing, unlike a missing sprite, which draws flat
    // color. The size must be positive because the texture coordinates divide by it.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    const DeviceTexture* dt = texture->deviceTexture(context.device);
    if (!dt) return;
    const SpriteRect& sr = sprite->rect();
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    // Sprite rects count rows from the bottom; the device's v runs down from the top.
    const QuadUV uv{sr.x / tw, (th - sr.y - sr.height) / th, (sr.x + sr.width) / tw,
                    (th - sr.y) / th};
    // The quad alone shrinks to keep the proportions; the coordinates still span the whole sprite,
    // so nothing is cropped.
    drawUIQuad(context, drawnRect(rect), dt, c, uv);
}

void Image::hashLook(std::uint64_t& hash, const UIRect& rect) const {
    // The picture by its texture's serial (addresses are reused once an asset is freed)
    // and the part of it shown.
    hashValue(hash, static_cast<const void*>(sprite.get()));
    if (sprite) {
        const Texture* texture = sprite->texture().get();
        // Zero stands for no texture, so one that arrives later changes what is hashed.
        hashValue(hash, texture ? texture->serial() : std::uint64_t{0});
        const SpriteRect& sr = sprite->rect();
        hashValue(hash, glm::vec2(sr.x, sr.y));
        hashValue(hash, glm::vec2(sr.width, sr.height));
    }
    // The fitted rect also depends on the pivot, so the result is hashed instead of each input.
    if (preserveAspect) {
        const UIRect drawn = drawnRect(rect);
        hashValue(hash, drawn.min);
        hashValue(hash, drawn.size);
    }
}

}  // namespace engine
