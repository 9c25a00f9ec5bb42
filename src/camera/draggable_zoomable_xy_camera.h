#pragma once
// DraggableZoomableXYCamera: a draggable x-y camera with a zoom level. The level sets the
// camera's orthographic size (1 / zoom), the drag speed (the configured speed is the speed at
// zoom 1) and the position limits that keep a viewing rectangle inside a world rectangle
// centred on the origin, whose size the concrete class gives.
//
// The viewing rectangle at zoom 1 spans [screenLeft, screenRight] x [screenBottom, screenTop]
// world units around the camera's centre; at zoom z it is 1 / z times as large, and the
// camera is shifted vertically by cameraYShift to centre it. A world narrower or lower than
// the viewing rectangle pins the camera on that axis (x to 0, y to cameraYShift).
//
// Until SetZoomLevel is first called the limits are all 0, so drags leave the camera at
// x = 0, y = 0.
#include "src/camera/draggable_xy_camera.h"

class DraggableZoomableXYCamera : public DraggableXYCamera {
    ENGINE_COMPONENT(DraggableZoomableXYCamera, DraggableXYCamera)
public:
    // Applies the zoom level (> 0; other values are refused with an error line).
    void SetZoomLevel(float zoom);

    float CameraDragSpeedAtZoom1() const { return cameraDragSpeedAtZoom1; }
    float FitIntoWidthZoomed() const { return fitIntoWidthZoomed; }
    float FitIntoHeightZoomed() const { return fitIntoHeightZoomed; }
    float CameraYShift() const { return cameraYShift; }

protected:
    DraggableZoomableXYCamera() = default;  // abstract

    void OnAwake() override;
    // Size of the world rectangle (world units) the view must stay within.
    virtual float GetAbsWorldWidth() = 0;
    virtual float GetAbsWorldHeight() = 0;

    // Position limits from the world size and the viewing rectangle at the current zoom,
    // then applied to the camera at once.
    void SetCameraLimits();

private:
    float screenLeft = -1;
    float screenRight = 1;
    float screenTop = 1;
    float screenBottom = -0.5f;
    float cameraDragSpeedAtZoom1 = 0.05f;  // replaced at creation by cameraDragSpeed
    float fitIntoWidthZoomed = 2;
    float fitIntoHeightZoomed = 1.5f;
    float cameraYShift = 0;
};
