#pragma once
// DraggableXYCamera: a draggable camera that moves in the x-y plane against the finger, so
// that the scene follows it: cameraDragSpeed world units per pixel.
#include "src/camera/draggable_camera.h"

class DraggableXYCamera : public DraggableCamera {
    ENGINE_COMPONENT(DraggableXYCamera, DraggableCamera)
protected:
    DraggableXYCamera() = default;  // abstract: a scene places a concrete camera
    glm::vec3 GetCameraMoveFromDrag(glm::vec3 drag) override;
};
