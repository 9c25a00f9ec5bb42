#pragma once
// PointerClickHandler: a component that hears UI clicks on its object. A click is a press
// and a release of one pointer over the same clickable object: the first object at or above
// the topmost raycast-target graphic under the pointer that carries an active, enabled
// component implementing this interface (a Button need not be there). Every such component
// of that object hears it, in attachment order, after the object's Button (if any) has run
// its own click. The UISystem decides (ui_pointer_events.h).
namespace engine {

class PointerClickHandler {
public:
    virtual void onPointerClick() = 0;

protected:
    ~PointerClickHandler() = default;
};

}  // namespace engine
