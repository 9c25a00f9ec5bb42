#pragma once
// Text: a UTF-8 label drawn in its rect with a Font (or the UI's default font), at fontSize
// canvas units, tinted by color, placed by alignment. Lines break at '\n' and between words
// that would overflow the rect's width; lines that do not fit the height still show.
//
// The label is rasterised into one device texture per line and kept: it is rendered again
// only when the text, the font, the pixel size (fontSize times the canvas scale) or the
// wrapping width changes, so a still label costs one textured quad per line and frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)
public:
    Text();
    ~Text() override;

    std::shared_ptr<Font> font;  // nullptr: the UISystem's default font
    int fontSize = 14;           // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string text;

    void draw(const UIDrawContext& context, const UIRect& rect) override;
    void hashLook(std::uint64_t& hash, const UIRect& rect) const override;

    // Lines of the last rendering (for tests and the state dump).
    size_t renderedLineCount() const { return lines_.size(); }

private:
    struct Line {
        std::unique_ptr<DeviceTexture> texture;  // nullptr for an empty line
        int width = 0;
    };
    bool upToDate(RenderDevice& device, const Font& font, int pixelSize, int wrapWidth) const;
    void render(RenderDevice& device, const std::shared_ptr<Font>& font, int pixelSize,
                int wrapWidth);

    std::vector<Line> lines_;
    int lineHeight_ = 0;
    // What the cached lines were rendered from.
    std::string renderedText_;
    std::shared_ptr<Font> renderedFont_;
    std::uint64_t renderedDevice_ = 0;  // serial of the device
    int renderedPixelSize_ = 0;
    int renderedWrapWidth_ = 0;
    bool rendered_ = false;
    bool warnedNoFont_ = false;
};

}  // namespace engine
