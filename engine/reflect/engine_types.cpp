/*
 * Adds the engine's component classes to a registry, so that they can be found and created by name
 * afterwards. Each add asks a class for its description, which is built on the first request, and
 * also registers ancestors that are not there yet. A new engine component needs its header and an
 * add line here before this function makes its name known.
 */
#include "engine/audio/audio_source.h"
#include "engine/automation/script_probe.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/quad_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
    // Goes through the overload that takes a description. Later adds whose base chain reaches
    // Component find it present and do not add it again.
    registry.add(Component::staticClass());
    // automation: a probe that scripts and end-to-end scenes use to see clicks and taps
    registry.add<ScriptProbe>();
    // audio
    registry.add<AudioSource>();
    // physics
    registry.add<BoxCollider2D>();
    // render
    registry.add<Camera>();
    registry.add<SpriteRenderer>();
    registry.add<QuadRenderer>();
    registry.add<ParticleSystem>();
    registry.add<Animation>();
    // ui
    registry.add<Canvas>();
    registry.add<GraphicRaycaster>();
    registry.add<RectTransform>();
    registry.add<Image>();
    registry.add<Text>();
    registry.add<Button>();
    registry.add<GridLayout>();
    // A base class of these that is not listed still gets in, since add follows the base chain.
    registry.add<HorizontalLayoutGroup>();
    registry.add<VerticalLayoutGroup>();
    registry.add<LayoutElement>();
    registry.add<ContentSizeFitter>();
    registry.add<ScrollRect>();
    registry.add<SafeArea>();
    registry.add<OrientationLayout>();
}

}  // namespace engine
