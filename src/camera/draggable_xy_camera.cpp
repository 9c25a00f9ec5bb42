/*
 * Turns a pixel drag into the opposite camera move: at speed 0.005, 100 pixels right gives 0.5
 * units left.
 */
#include "src/camera/draggable_xy_camera.h"

ENGINE_DEFINE_COMPONENT(DraggableXYCamera)
void DraggableXYCamera::describe(engine::ClassBuilder<DraggableXYCamera>&) {}

glm::vec3 DraggableXYCamera::GetCameraMoveFromDrag(glm::vec3 drag) {
    return {-(cameraDragSpeed * drag.x), -(cameraDragSpeed * drag.y), 0.0f};
}
