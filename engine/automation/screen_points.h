#pragma once
// Where script commands act on the screen. Scripts measure points in pixels from the
// top-left, y down (as screenshots); Input, the UI and the camera measure from the
// bottom-left, y up. Both use the pixels of the render output.
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class Engine;
struct Selection;

// The screen height in pixels: the render output's, else the UI's screen size, else the
// main camera's pixel size; nothing when the engine has none of them.
std::optional<float> screenHeight(Engine& engine);

// A script point (y down) as an input point (y up) on a screen `height` pixels tall.
inline glm::vec2 scriptToScreen(glm::vec2 scriptPoint, float height) {
    return {scriptPoint.x, height - scriptPoint.y};
}

// The centre of what `selection` stands for, in input pixels (y up): for an object under a
// canvas the centre of the part of its UI rect that the scroll views above it leave
// visible; for any other object its world position projected through the main camera.
// False with `error` ("found ...") when there is no such point (an object scrolled wholly
// out of a viewport has none).
bool screenCentre(Engine& engine, const Selection& selection, glm::vec2& out, std::string& error);

}  // namespace engine
