#pragma once
// DraggableCamera: the base of the cameras that move directly with the finger (no glide).
// While enabled it takes five of the touch hub's events, each dispatched to the most derived
// override of its hook: drags (which move the camera by GetCameraMoveFromDrag and then apply
// the position limits), touch-downs, touch-ups, canceled taps and taps (empty here).
//
// Units: positions and limits in world units, drag deltas in screen pixels (y up).
#include <glm/vec3.hpp>

#include "src/framework/checked_component.h"
#include "src/input/touch_screen.h"

class DraggableCamera : public CheckedComponent {
    ENGINE_COMPONENT(DraggableCamera, CheckedComponent)
public:
    float cameraDragSpeed = 0.005f;  // world units moved per pixel of drag

    bool IsDragEnabled() const { return isDragEnabled; }
    void SetIsDragEnabled(bool value) { isDragEnabled = value; }

    // The position limits, as last set (for tests and tools).
    float XMin() const { return xMin; }
    float XMax() const { return xMax; }
    float YMin() const { return yMin; }
    float YMax() const { return yMax; }

protected:
    // Hooks, in this order after OnAwake. The hub calls them inside its per-frame step.
    // A drag step of vDistance pixels; newPos (the finger's position) is not used here.
    virtual void OnDrag(glm::vec3 vDistance, glm::vec3 newPos);
    // The camera's move (world units) for a drag of `drag` pixels.
    virtual glm::vec3 GetCameraMoveFromDrag(glm::vec3 drag) = 0;
    virtual void OnTouchDown(glm::vec3 touchPos);
    virtual void OnTouchUp(glm::vec3 pos);
    virtual void OnCanceledTap();
    virtual void OnTap(glm::vec3 pos);

    // Keeps x in [xMin, xMax] and y in [yMin, yMax] (a minimum above its maximum wins); z
    // is left alone.
    void ApplyCameraLimits();

    void onEnable() override;
    void onDisable() override;

    bool isDragEnabled = true;
    float xMin = 0, xMax = 0;
    float yMin = 0, yMax = 0;

private:
    engine::Ref<TouchScreen> touchScreen;  // linked: the hub on this object
};
