/*
 * Draws a label from cached textures, one for each line that has text. draw converts the rect and
 * font size to device pixels, asks upToDate whether the cached lines still match, and calls render
 * when they do not. render wraps the text, shrinks it if a height limit is given, and rasterises
 * the result; draw then places the lines from top to bottom.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/frame_hash.h"
#include "engine/ui/text_wrap.h"
#include "engine/ui/ui_quad.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Text)

void Text::describe(ClassBuilder<Text>& c) {
    c.field("font", &Text::font);
    c.field("fontSize", &Text::fontSize);
    c.field("alignment", &Text::alignment).enumNames(textAnchorNames());
    c.field("text", &Text::text);
    c.field("bestFit", &Text::bestFit);
    c.field("minFontSize", &Text::minFontSize);
    c.field("renderedSize", &Text::renderedSize_).isPrivate();
    c.field("renderedPixelSize", &Text::renderedPixelSize_).isPrivate();
}

Text::Text() {
    // The colour member is inherited, so this class sets its own dark grey default in the
    // constructor.
    color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
}
Text::~Text() = default;

// Compares the size that was asked for, not the one best fit settled on. A label asked for at 40
// and shrunk to 28 would otherwise never match and be rasterised every frame.
bool Text::upToDate(RenderDevice& device, const Font& f, int pixelSize, int wrapWidth,
                    int heightLimit) const {
    return rendered_ && renderedDevice_ == device.serial() && renderedFont_.get() == &f &&
           requestedPixelSize_ == pixelSize && renderedWrapWidth_ == wrapWidth &&
           renderedHeightLimit_ == heightLimit && renderedText_ == text;
}

namespace {

// The block `lines` take at `font`: the widest line and the lines' height.
glm::vec2 blockSize(const DeviceFont& font, const std::vector<std::string>& lines) {
    // Empty lines add no width but still count towards the height.
    float widest = 0;
    for (const std::string& line : lines)
        if (!line.empty()) widest = std::max(widest, static_cast<float>(font.measure(line).x));
    return {widest, static_cast<float>(font.lineHeight()) * static_cast<float>(lines.size())};
}

}  // namespace

void Text::render(RenderDevice& device, const std::shared_ptr<Font>& f, int pixelSize,
                  int wrapWidth, int heightLimit, int minPixelSize) {
    lines_.clear();
    lineHeight_ = 0;
    renderedSize_ = {0, 0};
    // The inputs are recorded before the font can fail. A failed size then counts as up to date
    // with no lines, so draw skips it rather than trying again each frame.
    rendered_ = true;
    renderedDevice_ = device.serial();
    renderedFont_ = f;
    requestedPixelSize_ = renderedPixelSize_ = pixelSize;
    renderedWrapWidth_ = wrapWidth;
    renderedHeightLimit_ = heightLimit;
    renderedText_ = text;
    DeviceFont* df = f->deviceFont(device, pixelSize);
    if (!df) return;  // Font logged why
    std::vector<std::string> wrapped = wrapText(*df, text, wrapWidth);
    if (heightLimit > 0) {
        // Smaller by about a tenth each time, until the block fits or the minimum is reached.
        for (int px = pixelSize; px > minPixelSize;) {
            const glm::vec2 block = blockSize(*df, wrapped);
            // The width is tested too, since a wrapped line can still be wider than the limit.
            if ((wrapWidth <= 0 || block.x <= static_cast<float>(wrapWidth)) &&
                block.y <= static_cast<float>(heightLimit))
                break;
            // Integer division rounds down, so the size falls at every step and the loop ends: 40
            // goes to 36, 32, then 28. The outer max stops it at the minimum.
            px = std::max(minPixelSize, std::min(px - 1, px * 9 / 10));
            DeviceFont* smaller = f->deviceFont(device, px);
            // On failure df, wrapped and renderedPixelSize_ still describe the last size that
            // worked.
            if (!smaller) break;
            df = smaller;
            renderedPixelSize_ = px;
            // Smaller glyphs break at other places, so the text is wrapped afresh for each size.
            wrapped = wrapText(*df, text, wrapWidth);
        }
    }
    lineHeight_ = df->lineHeight();
    renderedSize_ = blockSize(*df, wrapped);
    for (std::string& line : wrapped) {
        Line out;
        if (!line.empty()) {
            out.texture = device.renderText(*df, line);
            out.width = out.texture ? out.texture->width() : 0;
        }
        // Lines without a texture are kept as well, so that the lines after them stay at the right
        // height.
        lines_.push_back(std::move(out));
    }
}

void Text::draw(const UIDrawContext& ctx, const UIRect& rect) {
    const std::shared_ptr<Font>& f = font ? font : ctx.ui.defaultFont();
    if (!f) {
        if (!warnedNoFont_) {
            warnedNoFont_ = true;
            log::error("engine::Text: '" + object().path() +
                       "' has no font and the UI has no default font; the label is not drawn");
        }
        return;
    }
    if (text.empty() || fontSize <= 0) return;
    // Rasterising at device size lets each texture be drawn at its own pixel dimensions: 14 units
    // at 2 pixels per unit give 28. The finite check and the caps come before the casts because
    // converting an out-of-range float to int is undefined.
    const float px = std::round(static_cast<float>(fontSize) * ctx.pixelsPerUnit.y);
    const int pixelSize =
        std::isfinite(px) && px >= 1 ? static_cast<int>(std::min(px, 4096.0f)) : 1;
    const float wrap = std::floor(rect.size.x * ctx.pixelsPerUnit.x);
    const int wrapWidth =
        std::isfinite(wrap) && wrap > 0 ? static_cast<int>(std::min(wrap, 1e6f)) : 0;
    int heightLimit = 0, minPixelSize = 1;
    if (bestFit) {
        const float h = std::floor(rect.size.y * ctx.pixelsPerUnit.y);
        // At least 1 with best fit, because render reads 0 as no height limit and would skip the
        // shrinking.
        heightLimit = std::isfinite(h) && h >= 1 ? static_cast<int>(std::min(h, 1e6f)) : 1;
        const float m = std::round(static_cast<float>(minFontSize) * ctx.pixelsPerUnit.y);
        minPixelSize = std::isfinite(m) && m >= 1 ? static_cast<int>(std::min(m, 4096.0f)) : 1;
    }
    if (!upToDate(ctx.device, *f, pixelSize, wrapWidth, heightLimit))
        render(ctx.device, f, pixelSize, wrapWidth, heightLimit, minPixelSize);
    if (lines_.empty()) return;

    // The text block in device pixels (y down), placed by the alignment inside the rect.
    const glm::vec2 frac = anchorFraction(alignment);
    const float left = rect.min.x * ctx.pixelsPerUnit.x;
    const float width = rect.size.x * ctx.pixelsPerUnit.x;
    // Flips from y up to y down: with an output 1080 high, a rect top at 1000 lies 80 below the
    // upper edge.
    const float top = ctx.outputHeight - rect.max().y * ctx.pixelsPerUnit.y;
    const float height = rect.size.y * ctx.pixelsPerUnit.y;
    const float blockHeight = static_cast<float>(lineHeight_) * static_cast<float>(lines_.size());
    // A frac.y of 1 puts the block at the top and 0 at the bottom. At 0.5, a block of 60 in a rect
    // of 100 starts 20 down, and one of 140 starts 20 above the rect. Rounding keeps the texels on
    // whole pixels.
    float y = std::round(top + (height - blockHeight) * (1.0f - frac.y));
    const Color c = drawColor();
    for (const Line& line : lines_) {
        if (line.texture) {
            const float x = std::round(left + (width - static_cast<float>(line.width)) * frac.x);
            const PixelRect r{x, y, static_cast<float>(line.texture->width()),
                              static_cast<float>(line.texture->height())};
            drawClippedQuad(ctx, r, line.texture.get(), c);
        }
        y += static_cast<float>(lineHeight_);
    }
}

// Works from the fields alone, so the result does not depend on whether the label has been
// rendered yet. The font goes in by address, which is null for a label using the default font.
void Text::hashLook(std::uint64_t& hash, const UIRect&) const {
    hashValue(hash, static_cast<const void*>(font.get()));
    hashValue(hash, fontSize);
    hashValue(hash, bestFit);
    hashValue(hash, minFontSize);
    hashValue(hash, alignment);
    hashText(hash, text);
}

}  // namespace engine
