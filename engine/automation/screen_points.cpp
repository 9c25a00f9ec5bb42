/*
 * Finds the pixel at which a script command acts on a selected object. Objects under a canvas are
 * placed by their UI rectangle, others by projecting their position through the main camera. For a
 * canvas object the UI is brought up to date first, so this call can change UI state.
 */
#include "engine/automation/screen_points.h"

#include "engine/automation/selectors.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

std::optional<float> screenHeight(Engine& engine) {
    if (const RenderSystem* rs = engine.subsystem<RenderSystem>())
        return static_cast<float>(rs->outputSize().y);
    // A UI size of zero counts as unknown and falls through to the camera.
    if (const UISystem* ui = engine.subsystem<UISystem>(); ui && ui->screenSize().y > 0)
        return ui->screenSize().y;
    if (const Camera* camera = Camera::main(engine))
        return static_cast<float>(camera->pixelHeight());
    return std::nullopt;
}

bool screenCentre(Engine& engine, const Selection& selection, glm::vec2& out, std::string& error) {
    const Object* object = selectedObject(selection);
    if (!object) {
        error = selection.kind == Selection::Kind::Value &&
                        (selection.value.is<Ref<Object>>() || selection.value.is<Ref<Component>>())
                    ? "a null reference"
                    : "a value, not an object";
        return false;
    }
    if (const Canvas* canvas = canvasOf(*object)) {
        // Before the first frame the UI has not read the screen size nor laid out its grids
        // yet; both are what its next frame would do anyway.
        UISystem* ui = engine.subsystem<UISystem>();
        const RenderSystem* rs = engine.subsystem<RenderSystem>();
        // Needs both systems: without a renderer the UI keeps the screen size it already has.
        if (ui && rs) {
            ui->setScreenSize(glm::vec2(rs->outputSize()) / rs->device().pixelScale());
            ui->refresh();
        }
        if (!ui) {
            // With no UI system nothing is clipped; the whole rectangle, scaled by the canvas's
            // factor, gives the centre.
            out = canvasRectOf(*object).scaled(glm::vec2(canvas->scaleFactor())).center();
            return true;
        }
        // Inside a scroll view only the part left in its viewport can be touched.
        UIRect visible;
        // Doubles as the failure signal: when set, the rectangle is not used and the message names
        // the viewport.
        const Object* hiddenBy = nullptr;
        ui->visibleScreenRect(*object, visible, &hiddenBy);
        if (hiddenBy) {
            error = "it wholly scrolled out of the viewport " + hiddenBy->path();
            return false;
        }
        out = visible.center();
        return true;
    }
    const Camera* camera = Camera::main(engine);
    if (!camera) {
        error = "no main camera";
        return false;
    }
    // Projects the object's position, not the middle of what it draws.
    const glm::vec3 p = camera->worldToScreenPoint(object->transform().position());
    out = {p.x, p.y};
    return true;
}

}  // namespace engine
