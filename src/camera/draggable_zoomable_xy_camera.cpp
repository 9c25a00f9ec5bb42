/*
 * Derives drag speed, orthographic size, viewing rectangle and position limits from one zoom
 * level. OnAwake must run before SetZoomLevel, because it saves the configured drag speed that
 * SetZoomLevel then overwrites.
 */
#include "src/camera/draggable_zoomable_xy_camera.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "src/framework/field_validation.h"

ENGINE_DEFINE_COMPONENT(DraggableZoomableXYCamera)
void DraggableZoomableXYCamera::describe(engine::ClassBuilder<DraggableZoomableXYCamera>& c) {
    using Self = DraggableZoomableXYCamera;
    c.field("screenLeft", &Self::screenLeft).isPrivate();
    c.field("screenRight", &Self::screenRight).isPrivate();
    c.field("screenTop", &Self::screenTop).isPrivate();
    c.field("screenBottom", &Self::screenBottom).isPrivate();
    c.field("cameraDragSpeedAtZoom1", &Self::cameraDragSpeedAtZoom1).isPrivate();
    c.field("fitIntoWidthZoomed", &Self::fitIntoWidthZoomed).isPrivate();
    c.field("fitIntoHeightZoomed", &Self::fitIntoHeightZoomed).isPrivate();
    c.field("cameraYShift", &Self::cameraYShift).isPrivate();
}

void DraggableZoomableXYCamera::OnAwake() {
    // The configured drag speed is the speed at zoom 1.
    cameraDragSpeedAtZoom1 = cameraDragSpeed;
}

void DraggableZoomableXYCamera::SetZoomLevel(float zoom) {
    // The negated comparison also catches NaN, and isfinite catches infinity; either would spoil
    // every value divided below.
    if (!(zoom > 0.0f) || !std::isfinite(zoom)) {
        engine::log::error("SetZoomLevel: zoom must be a number above 0, got " +
                           FormatGeneralNumber(zoom) + " in " + PrintScriptLocation());
        return;
    }
    // Divides the saved speed, not the current one, so repeated calls do not compound: 0.05 at
    // zoom 2 is 0.025 however often it is set.
    cameraDragSpeed = cameraDragSpeedAtZoom1 / zoom;
    if (auto* camera = object().getComponent<engine::Camera>())
        camera->orthographicSize = 1.0f / zoom;
    fitIntoWidthZoomed = (screenRight - screenLeft) / zoom;
    fitIntoHeightZoomed = (screenTop - screenBottom) / zoom;
    // Minus the rectangle's midpoint, scaled: top 1 and bottom -0.5 give -0.25 at zoom 1 and
    // -0.125 at zoom 2.
    cameraYShift = (screenTop + screenBottom) * -0.5f / zoom;
    SetCameraLimits();
}

void DraggableZoomableXYCamera::SetCameraLimits() {
    const float w = GetAbsWorldWidth();
    const float h = GetAbsWorldHeight();
    const float fw = fitIntoWidthZoomed;
    const float fh = fitIntoHeightZoomed;
    const float s = cameraYShift;
    if (w < fw) {
        xMin = xMax = 0;
    } else {
        // Half the spare width on each side: a world 6 wide and a view 2 wide give -2 to 2.
        xMin = fw / 2 - w / 2;
        xMax = w / 2 - fw / 2;
    }
    if (h < fh) {
        yMin = yMax = s;
    } else {
        // As for x, but around the shift: world height 5, view height 1.5 and shift -0.25 give -2
        // to 1.5.
        yMin = s + (fh / 2 - h / 2);
        yMax = s + (h / 2 - fh / 2);
    }
    ApplyCameraLimits();
}
