/*
 * Exposes the sides of the world rectangle to scene files.
 */
#include "src/camera/zoom.h"

ENGINE_DEFINE_COMPONENT(Zoom)
void Zoom::describe(engine::ClassBuilder<Zoom>& c) {
    c.field("worldWidth", &Zoom::worldWidth);
    c.field("worldHeight", &Zoom::worldHeight);
}
