/*
 * Restores the stored colour index on awake and applies that colour to the main camera. Cycle
 * advances the index, stores it and applies it through the same UpdateCameraBg.
 */
#include "src/effects/cycle_camera_bg_color.h"

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "engine/render/camera.h"

ENGINE_DEFINE_COMPONENT(CycleCameraBgColor)
void CycleCameraBgColor::describe(engine::ClassBuilder<CycleCameraBgColor>& c) {
    c.field("colors", &CycleCameraBgColor::colors).isPrivate().storedNonPublic();
    c.field("selectedColorIndex", &CycleCameraBgColor::selectedColorIndex).isPrivate();
    c.operation("Cycle", &CycleCameraBgColor::Cycle);
}

void CycleCameraBgColor::OnAwake() {
    selectedColorIndex = engine::Preferences::shared().getInt(PREFERENCE_KEY, 0);
    const int count = static_cast<int>(colors.size());
    // An empty list also ends with index 0, which is no valid index then; UpdateCameraBg checks
    // the range again for that case.
    if (selectedColorIndex < 0 || selectedColorIndex >= count) selectedColorIndex = 0;
    UpdateCameraBg();
}

void CycleCameraBgColor::Cycle() {
    const int count = static_cast<int>(colors.size());
    if (count == 0) return;
    // The index is kept valid, but a list changed from code since must not crash the step.
    const int current =
        selectedColorIndex >= 0 && selectedColorIndex < count ? selectedColorIndex : 0;
    // The remainder wraps the end of the list: with two colours, 0 gives 1 and 1 gives 0.
    selectedColorIndex = (current + 1) % count;
    // Stored independently of the camera, so the choice is kept even when there is no main camera
    // to colour.
    engine::Preferences::shared().setInt(PREFERENCE_KEY, selectedColorIndex);
    UpdateCameraBg();
}

void CycleCameraBgColor::UpdateCameraBg() {
    if (selectedColorIndex < 0 || selectedColorIndex >= static_cast<int>(colors.size())) return;
    engine::Engine* e = engine();
    engine::Camera* camera = e ? engine::Camera::main(*e) : nullptr;
    if (camera) camera->backgroundColor = colors[static_cast<size_t>(selectedColorIndex)];
}
