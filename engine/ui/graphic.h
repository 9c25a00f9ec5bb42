#pragma once
// Graphic: the base of the drawn UI elements (Image, Text). A graphic fills its object's
// rect; it is drawn, and hit by raycasts, only while its object is active in the hierarchy
// under an active, enabled canvas and the graphic itself is enabled.
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class UISystem;

// What a graphic needs to draw itself into the device.
struct UIDrawContext {
    RenderDevice& device;
    UISystem& ui;
    glm::vec2 pixelsPerUnit{1, 1};  // device pixels per canvas unit, x and y
    float outputHeight = 0;         // device pixels, to turn y up into y down
    // Inside a scroll view: only what lies in `clip` (device pixels, y down) is drawn.
    bool clipped = false;
    PixelRect clip{};
};

class Graphic : public Component {
    ENGINE_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    // Hit by raycasts (and so catches pointer presses).
    bool raycastTarget = true;

    // The colour multiplier set by a Button's transition (white when none is applied).
    Color transitionTint() const { return tint_; }
    void setTransitionTint(Color tint) { tint_ = tint; }
    // color times the transition tint: what is drawn.
    Color drawColor() const;

    // `rect` is in canvas units.
    virtual void draw(const UIDrawContext& context, const UIRect& rect) = 0;
    // Mixes everything besides the rect and the draw colour that decides the look; `rect`
    // is the one draw() would get.
    virtual void hashLook(std::uint64_t& hash, const UIRect& rect) const = 0;

private:
    Color tint_ = Color::white();
};

}  // namespace engine
