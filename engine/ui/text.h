#pragma once
// Text: a UTF-8 label drawn in its rect with a Font (or the UI's default font), at fontSize
// canvas units, tinted by color, placed by alignment. Lines break at '\n' and between words
// that would overflow the rect's width; lines that do not fit the height still show.
//
// With bestFit the label shrinks, down to minFontSize, until its wrapped lines fit the
// rect's width and height (it never grows beyond fontSize); a label that does not fit even
// at minFontSize is drawn at minFontSize.
//
// The label is rasterised into one device texture per line and kept: it is rendered again
// only when the text, the font, the pixel size (fontSize times the canvas scale), the
// wrapping width or (with bestFit) the rect's height changes, so a still label costs one
// textured quad per line and frame. renderedSize() is the block of the last rendering in
// device pixels (widest line, lines times line height): more than the rect means the text
// runs out of its box.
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
    bool bestFit = false;
    int minFontSize = 10;  // canvas units, with bestFit

    void draw(const UIDrawContext& context, const UIRect& rect) override;
    void hashLook(std::uint64_t& hash, const UIRect& rect) const override;

    // Lines of the last rendering (for tests and the state dump).
    size_t renderedLineCount() const { return lines_.size(); }
    // Device pixels: the widest line and the block's height, of the last rendering.
    glm::vec2 renderedSize() const { return renderedSize_; }
    // The pixel size of the last rendering (below fontSize times the scale when bestFit
    // shrank it).
    int renderedPixelSize() const { return renderedPixelSize_; }

private:
    struct Line {
        std::unique_ptr<DeviceTexture> texture;  // nullptr for an empty line
        int width = 0;
    };
    bool upToDate(RenderDevice& device, const Font& font, int pixelSize, int wrapWidth,
                  int heightLimit) const;
    void render(RenderDevice& device, const std::shared_ptr<Font>& font, int pixelSize,
                int wrapWidth, int heightLimit, int minPixelSize);

    std::vector<Line> lines_;
    int lineHeight_ = 0;
    // What the cached lines were rendered from.
    std::string renderedText_;
    std::shared_ptr<Font> renderedFont_;
    std::uint64_t renderedDevice_ = 0;  // serial of the device
    int requestedPixelSize_ = 0;
    int renderedPixelSize_ = 0;
    int renderedWrapWidth_ = 0;
    int renderedHeightLimit_ = 0;  // 0 without bestFit
    glm::vec2 renderedSize_{0, 0};
    bool rendered_ = false;
    bool warnedNoFont_ = false;
};

}  // namespace engine
