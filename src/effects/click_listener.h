#pragma once
// ClickListener: relays a UI click on its object to a configurable event. The UI reports a
// click on any raycast-target graphic of the object or below it (engine::PointerClickHandler;
// a Button is not needed); while the listener is active and enabled it invokes the event.
// The event's listeners are bound in the scene (onClick) or added from code through
// OnClick().
//
// Scene files: { "type": "ClickListener",
//                "onClick": [ { "target": "Model#AnimationSwitcher",
//                               "call": "SwitchToNextAnimation" } ] }
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/pointer_click_handler.h"
#include "src/effects/click_event.h"

class ClickListener : public engine::Component, public engine::PointerClickHandler {
    ENGINE_COMPONENT(ClickListener, engine::Component)
public:
    ClickEvent& OnClick() { return onClick; }

    // Invokes the event, as a click of this object does.
    void Clicked();
    // The UI's click notification for this object.
    void onPointerClick() override { Clicked(); }

private:
    ClickEvent onClick;
};
