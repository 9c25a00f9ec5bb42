#pragma once
// CycleCameraBgColor: sets the main camera's background colour from a list and steps to the
// next colour on request (Cycle, meant for a button). The choice is kept in the preference
// "camera_bg", shared by every scene that has the component and kept across runs.
//
// A stored index that is not an index of `colors` (the list was shortened since) falls back
// to 0. With no colours at all nothing is applied and Cycle does nothing.
//
// Scene files: { "type": "CycleCameraBgColor", "colors": [[1, 1, 1, 1], [0, 0, 0, 1]] }
#include <vector>

#include "engine/core/color.h"
#include "src/framework/checked_component.h"

class CycleCameraBgColor : public CheckedComponent {
    ENGINE_COMPONENT(CycleCameraBgColor, CheckedComponent)
public:
    static constexpr const char* PREFERENCE_KEY = "camera_bg";

    // Selects the next colour, stores its index and applies it.
    void Cycle();

    int SelectedColorIndex() const { return selectedColorIndex; }

protected:
    void OnAwake() override;

private:
    void UpdateCameraBg();

    std::vector<engine::Color> colors{engine::Color::white(), engine::Color::black()};
    int selectedColorIndex = -1;
};
