/*
 * Registers a graphic's fields and combines its own colour with the transition tint.
 */
#include "engine/ui/graphic.h"

#include "engine/reflect/class_builder.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Graphic)

void Graphic::describe(ClassBuilder<Graphic>& c) {
    c.builtIn();
    c.field("color", &Graphic::color);
    c.field("raycastTarget", &Graphic::raycastTarget);
    c.field("transitionTint", &Graphic::tint_).isPrivate();
}

Color Graphic::drawColor() const {
    // Alpha multiplies too: 0.5 under a tint alpha of 0.5 gives 0.25.
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace engine
