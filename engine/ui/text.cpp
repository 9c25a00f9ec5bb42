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
}

Text::Text() {
    color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
}
Text::~Text() = default;

bool Text::upToDate(RenderDevice& device, const Font& f, int pixelSize, int wrapWidth) const {
    return rendered_ && renderedDevice_ == device.serial() && renderedFont_.get() == &f &&
           renderedPixelSize_ == pixelSize && renderedWrapWidth_ == wrapWidth &&
           renderedText_ == text;
}

void Text::render(RenderDevice& device, const std::shared_ptr<Font>& f, int pixelSize,
                  int wrapWidth) {
    lines_.clear();
    lineHeight_ = 0;
    rendered_ = true;
    renderedDevice_ = device.serial();
    renderedFont_ = f;
    renderedPixelSize_ = pixelSize;
    renderedWrapWidth_ = wrapWidth;
    renderedText_ = text;
    DeviceFont* df = f->deviceFont(device, pixelSize);
    if (!df) return;  // Font logged why
    lineHeight_ = df->lineHeight();
    for (std::string& line : wrapText(*df, text, wrapWidth)) {
        Line out;
        if (!line.empty()) {
            out.texture = device.renderText(*df, line);
            out.width = out.texture ? out.texture->width() : 0;
        }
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
    const float px = std::round(static_cast<float>(fontSize) * ctx.pixelsPerUnit.y);
    const int pixelSize =
        std::isfinite(px) && px >= 1 ? static_cast<int>(std::min(px, 4096.0f)) : 1;
    const float wrap = std::floor(rect.size.x * ctx.pixelsPerUnit.x);
    const int wrapWidth =
        std::isfinite(wrap) && wrap > 0 ? static_cast<int>(std::min(wrap, 1e6f)) : 0;
    if (!upToDate(ctx.device, *f, pixelSize, wrapWidth))
        render(ctx.device, f, pixelSize, wrapWidth);
    if (lines_.empty()) return;

    // The text block in device pixels (y down), placed by the alignment inside the rect.
    const glm::vec2 frac = anchorFraction(alignment);
    const float left = rect.min.x * ctx.pixelsPerUnit.x;
    const float width = rect.size.x * ctx.pixelsPerUnit.x;
    const float top = ctx.outputHeight - rect.max().y * ctx.pixelsPerUnit.y;
    const float height = rect.size.y * ctx.pixelsPerUnit.y;
    const float blockHeight = static_cast<float>(lineHeight_) * static_cast<float>(lines_.size());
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

void Text::hashLook(std::uint64_t& hash, const UIRect&) const {
    hashValue(hash, static_cast<const void*>(font.get()));
    hashValue(hash, fontSize);
    hashValue(hash, alignment);
    hashText(hash, text);
}

}  // namespace engine
