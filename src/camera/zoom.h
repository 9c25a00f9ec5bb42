#pragma once
// Zoom: the concrete zoomable draggable camera; the world rectangle it keeps the view within
// is configured (world units, centred on the origin).
//
// Scene files: { "type": "Zoom", "cameraDragSpeed": 0.005, "worldWidth": 2,
//                "worldHeight": 1.5 }
#include "src/camera/draggable_zoomable_xy_camera.h"

class Zoom : public DraggableZoomableXYCamera {
    ENGINE_COMPONENT(Zoom, DraggableZoomableXYCamera)
public:
    float worldWidth = 2;
    float worldHeight = 1.5f;

protected:
    float GetAbsWorldWidth() override { return worldWidth; }
    float GetAbsWorldHeight() override { return worldHeight; }
};
