/*
 * Adds the camera and effect component classes to the registry it is given. Scene files refer to
 * these classes by name in their "type" entry.
 */
#include "src/effects/effects_types.h"

#include "engine/reflect/type_registry.h"
#include "src/camera/draggable_camera.h"
#include "src/camera/draggable_xy_camera.h"
#include "src/camera/draggable_zoomable_xy_camera.h"
#include "src/camera/moveable_camera.h"
#include "src/camera/zoom.h"
#include "src/effects/animation_switcher.h"
#include "src/effects/click_listener.h"
#include "src/effects/control_animation_in_attached_model.h"
#include "src/effects/cycle_camera_bg_color.h"
#include "src/effects/effect_2d.h"
#include "src/effects/fade_in_out_effect.h"
#include "src/effects/random_object_spawner.h"
#include "src/effects/rotate.h"
#include "src/effects/screen_effects.h"
#include "src/effects/showcase_controller.h"

// A new component class needs its header included above, since add works on the class itself, and
// a line in this list.
void RegisterCameraAndEffectsTypes(engine::TypeRegistry& registry) {
    // cameras
    registry.add<MoveableCamera>();
    registry.add<DraggableCamera>();
    registry.add<DraggableXYCamera>();
    registry.add<DraggableZoomableXYCamera>();
    // Listed after DraggableZoomableXYCamera, the class it derives from.
    registry.add<Zoom>();
    // effects
    registry.add<FadeInOutEffect>();
    registry.add<ScreenEffects>();
    registry.add<Effect2D>();
    registry.add<Rotate>();
    registry.add<CycleCameraBgColor>();
    registry.add<RandomObjectSpawner>();
    // The base of AnimationSwitcher, with a protected constructor; its describe function supplies
    // the modelAnimation field.
    registry.add<ControlAnimationInAttachedModel>();
    registry.add<AnimationSwitcher>();
    registry.add<ClickListener>();
    // the "Showcase" scene
    registry.add<ShowcaseController>();
}
