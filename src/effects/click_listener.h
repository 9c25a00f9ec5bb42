#pragma once
// ClickListener: relays a UI click on its object to a configurable event. The click comes
// from the Button on the same object (the UI's click notification); while the listener is
// enabled it listens to that button. The event's listeners are bound in the scene (onClick)
// or added from code through OnClick().
//
// Scene files: { "type": "ClickListener",
//                "onClick": [ { "target": "Model#AnimationSwitcher",
//                               "call": "SwitchToNextAnimation" } ] }
#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/button.h"
#include "src/effects/click_event.h"

class ClickListener : public engine::Component {
    ENGINE_COMPONENT(ClickListener, engine::Component)
public:
    ClickEvent& OnClick() { return onClick; }

    // What the UI calls on a click of this object: invokes the event.
    void Clicked();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    ClickEvent onClick;
    engine::Ref<engine::Button> button;  // the button listened to while enabled
    engine::Button::ListenerId buttonListener = 0;
    bool reportedNoButton = false;
};
