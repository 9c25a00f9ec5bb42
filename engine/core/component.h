#pragma once
// Component: the base of every engine and system component. Lifecycle hooks are called by
// the engine in the order documented in object.h and engine.h; override the ones you need.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class Object;
class Transform;
struct ClassDesc;
template <class T>
class ClassBuilder;

class Component : public Lifetime {
public:
    using BaseClass = void;
    Component() = default;
    ~Component() override;

    static const ClassDesc& staticClass();
    virtual const ClassDesc& classDesc() const { return staticClass(); }
    // The simple class name ("GameRotateTiles").
    const std::string& className() const;

    // The object it is attached to. Valid from addComponent until destruction.
    Object& object() const { return *object_; }
    Transform& transform() const;
    // The engine of the object's scene; nullptr for a component of a free-standing object.
    Engine* engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }
    bool destroyRequested() const { return destroyRequested_; }

    // Starts a routine on this component and runs its first part at once. Refused (logged,
    // empty handle) when the component's object is not active in a live scene.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Engine;
    friend class ClassBuilder<Component>;
    static void describe(ClassBuilder<Component>& c);

    Object* object_ = nullptr;
    int engineIndex_ = -1;  // slot in the engine's list of awoken components
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // onEnable delivered and not yet undone by onDisable
    bool destroyRequested_ = false;
};

}  // namespace engine
