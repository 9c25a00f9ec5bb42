/*
 * Implements the part of a component that needs its object or engine. Enabling and routine calls
 * are passed on to the engine, which runs the hooks and owns the routines; a component without an
 * engine only changes its own flags.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/reflect/class_builder.h"

namespace engine {

const ClassDesc& Component::staticClass() {
    static ClassDesc desc;
    static const bool built = [] {
        desc.name = "Component";
        desc.type = &typeid(Component);
        // The creation and first-frame calls by name, for code that restarts a reused object.
        desc.operations["Awake"] = [](Component& c) { c.awake(); };
        // Both operations call the hook directly: awoken_ and started_ stay as they are, and an
        // exception reaches the caller instead of being logged by callHook.
        desc.operations["Start"] = [](Component& c) { c.start(); };
        return true;
    }();
    (void)built;
    return desc;
}

void Component::describe(ClassBuilder<Component>&) {}

Component::~Component() = default;

const std::string& Component::className() const {
    return classDesc().name;
}

Transform& Component::transform() const {
    return object_->transform();
}

Engine* Component::engine() const {
    return object_ ? object_->engine() : nullptr;
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    // Stored before the engine is told, because componentEnabledChanged reads it to decide between
    // onEnable and onDisable.
    enabled_ = on;
    if (Engine* e = engine(); e && object_->isLive()) e->componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    Engine* e = engine();
    // A missing object also gives a null engine, so it is caught first. The component's own
    // enabled flag is not tested: a disabled one may start routines.
    if (!e || !object_->isLive() || !object_->activeInHierarchy()) {
        log::error("Component::startRoutine(): " + className() + " on object " +
                   (object_ ? object_->name() : std::string("(none)")) +
                   " is not active in a live scene; the routine is not started");
        return {};
    }
    return e->startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    if (Engine* e = engine()) e->stopRoutine(*this, handle);
}

void Component::stopAllRoutines() {
    if (Engine* e = engine()) e->stopAllRoutines(*this);
}

}  // namespace engine
