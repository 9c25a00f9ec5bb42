/*
 * Turns a screen size in pixels into a canvas scale and rect, and registers the canvas with the
 * engine's UISystem while it is enabled. The getters without arguments pass the system's current
 * screen size to scaleFactorFor() and rectFor(). With no system that size is zero, which leads to
 * scale 1 and an empty rect.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Canvas)

void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.builtIn();
    c.field("referenceResolution", &Canvas::referenceResolution);
    c.field("scaleMode", &Canvas::scaleMode)
        .enumNames({{"MatchWidthOrHeight", 0}, {"ShortSide", 1}});
    c.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    c.field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactorFor(glm::vec2 screen) const {
    const glm::vec2 ref = referenceResolution;
    // The comparisons are negated so that a NaN component also takes the fallback.
    if (!(ref.x > 0) || !(ref.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1.0f;
    if (scaleMode == ScaleMode::ShortSide) {
        const float s = std::min(screen.x, screen.y) / std::min(ref.x, ref.y);
        return std::isfinite(s) && s > 0 ? s : 1.0f;
    }
    float match = matchWidthOrHeight;
    // std::clamp would not turn a NaN into a number; an infinite match becomes 0 here too.
    if (!std::isfinite(match)) match = 0;
    match = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log(screen.x / ref.x);
    const float logH = std::log(screen.y / ref.y);
    // For a 1080 x 1920 reference, a 2160 x 1920 screen and match 0.5, the ratios 2 and 1 blend to
    // sqrt(2), about 1.41, not to 1.5.
    const float s = std::exp(logW + (logH - logW) * match);
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

UIRect Canvas::rectFor(glm::vec2 screen) const {
    const glm::vec2 size = glm::max(screen, glm::vec2(0.0f));
    return {{0, 0}, size / scaleFactorFor(size)};
}

UISystem* Canvas::uiSystem() const {
    Engine* e = engine();
    return e ? e->subsystem<UISystem>() : nullptr;
}

glm::vec2 Canvas::screenSize() const {
    UISystem* ui = uiSystem();
    return ui ? ui->screenSize() : glm::vec2(0.0f);
}

float Canvas::scaleFactor() const {
    return scaleFactorFor(screenSize());
}
UIRect Canvas::rect() const {
    return rectFor(screenSize());
}

void Canvas::onEnable() {
    if (UISystem* ui = uiSystem()) {
        ui->addCanvas(*this);
    } else if (!warnedNoSystem_) {
        warnedNoSystem_ = true;
        log::error("engine::Canvas: '" + object().path() +
                   "' finds no UISystem in its engine; it is neither drawn nor clickable");
    }
}

void Canvas::onDisable() {
    if (UISystem* ui = uiSystem()) ui->removeCanvas(*this);
}

}  // namespace engine
