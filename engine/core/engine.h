#pragma once
// Engine: the frame loop, the live scenes, destruction, scene loading and routines.
//
// One frame (step):
//   1. time advances (frameCount, deltaTime, game and real time)
//   2. subsystems' beginFrame: input is polled, UI presses and clicks are dispatched
//   3. first-frame calls: start() of every awoken, active and enabled component that has
//      not started yet and existed when the frame began
//   4. per-frame calls: update() of every started, active and enabled component that
//      existed when the frame began (components created this frame wait for the next)
//   5. routines: every routine whose wait is over resumes (routines started this frame
//      wait for the next); with time scale 0 scaled waits never end, the others do
//   6. subsystems' lateUpdate, then render
//   7. end of frame: due delayed destroys, then destruction completes for everything
//      destroy() was asked for (onDisable, then onDestroy, then the objects go and their
//      Refs turn null)
//   8. a pending scene load: the new scene is built; if it fails, the old scene stays.
//      Otherwise every object of the old scene not kept across loads is destroyed, and
//      the new scene's objects get awake + onEnable, parents before children, components
//      in attachment order
//   9. subsystems' endFrame
//
// Idle: after a frame, secondsUntilNextFrame() says when the next one has anything to do,
// so that a window's loop can sleep instead of stepping at the display's rate while
// nothing changes (see FrameLoop).
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"

namespace engine {

class Component;
struct RoutineState;

// Builds the objects of a named scene into a scene that is not live. Returns nullptr (after
// logging why) when the scene cannot be built.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::unique_ptr<Scene> build(Engine& engine, const std::string& name) = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- frame loop ---
    // Runs one frame. `realSeconds` is the real time since the previous frame; in fixed-step
    // mode it is ignored and the fixed step is used instead. A long stall counts as at most
    // Time::maximumDeltaTime of game time. `idleSeconds` of `realSeconds` are the time the
    // loop slept on purpose because no frame was due: they count in full in game time
    // (so a wait of scaled seconds ends on time however long the loop slept) but not in
    // this frame's deltaTime, which stays that of the rest, one ordinary frame.
    void step(double realSeconds = 0, double idleSeconds = 0);
    void setFixedStep(double seconds) { fixedStep_ = seconds; }
    double fixedStep() const { return fixedStep_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Set by app::quit() too; the run loop stops after the frame.
    bool quitRequested() const;

    // --- idle ---
    // Real seconds after the start of the last frame at which the next frame has work: 0
    // when it is due at once (something was drawn or asked for a frame, a routine waits a
    // frame, a component has yet to start, a scene load or a delayed destroy is pending),
    // the remaining wait of the earliest routine in real or scaled time (scaled waits never
    // end at time scale 0), the earliest due time of a subsystem, else kNeverDue.
    double secondsUntilNextFrame() const;
    // Asks for the next frame at once: what moves on its own (an animation, particles)
    // calls it in every frame it moves. Cleared when a frame starts.
    void requestFrame() { frameRequested_ = true; }
    // Asks for a frame `seconds` of real time after this frame's start (a clock whose label
    // turns over then). Like requestFrame, it holds for the frame it was made in only.
    void requestFrameIn(double seconds) { requestedDue_ = std::min(requestedDue_, seconds); }

    // --- scenes and objects ---
    Scene& scene() { return *scene_; }
    Scene& keptScene() { return *kept_; }
    const std::string& sceneName() const { return scene_->name(); }
    void setSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* sceneSource() const { return source_.get(); }
    // Loads the scene at the end of this frame (a later call in the same frame wins).
    void loadScene(std::string name);
    // Builds and enters the scene now; for start-up and tests, never from a component.
    bool loadSceneNow(const std::string& name);
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // A new active object with no components, at the scene root or under `parent`.
    Object& createObject(std::string name, Object* parent = nullptr);
    // A deep copy of `original` (a template or a scene object); references into the copied
    // hierarchy point at the copy. The copy is named original's name + "(Clone)".
    Object& instantiate(const Object& original, Object* parent = nullptr);
    Object& instantiate(const Object& original, const glm::vec3& position,
                        const glm::quat& rotation, Object* parent = nullptr);
    // Takes a finished hierarchy built outside the live scenes and brings it to life.
    Object& adopt(std::unique_ptr<Object> root, Object* parent = nullptr);

    // Destruction completes at the end of the frame.
    void destroy(Object& object);
    void destroy(Object& object, float delaySeconds);  // scaled game time
    void destroy(Component& component);
    // Moves the object's root into the scene that is never unloaded.
    void dontDestroyOnLoad(Object& object);

    // The object at "Root/Child" in the loaded scene, else in the kept scene.
    Object* find(std::string_view path) const;
    // Every live object, scene first, parents before children.
    template <class F>
    void forEachObject(F&& f) {
        for (Scene* s : {scene_.get(), kept_.get()})
            for (size_t i = 0; i < s->roots_.size(); ++i) s->roots_[i]->forEachInTree(f);
    }
    size_t liveObjectCount();

    // --- subsystems ---
    template <class S>
    S& addSubsystem(std::unique_ptr<S> s) {
        S& ref = *s;
        subsystems_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* subsystem() const {
        for (auto& s : subsystems_)
            if (auto* p = dynamic_cast<S*>(s.get())) return p;
        return nullptr;
    }

    // --- routines (used by Component) ---
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(Component& owner, RoutineHandle handle);
    void stopAllRoutines(Component& owner);
    size_t routineCount() const;

    // --- lifecycle plumbing (used by Object and Component) ---
    void activateTree(Object& root);    // root became active in the hierarchy
    void deactivateTree(Object& root);  // root stopped being active in the hierarchy
    void componentAdded(Component& c);
    void componentEnabledChanged(Component& c);

private:
    // Calls one lifecycle hook of `c`. An exception that leaves it is logged once, naming the
    // class, the hook, the object path and the message; that component is disabled and the
    // frame goes on, as after a failed routine.
    void callHook(Component& c, void (Component::*hook)(), const char* name);
    void runStarts(size_t count);
    void runUpdates(size_t count);
    void runRoutines();
    void resume(RoutineState& s);
    void cleanupRoutines();
    void flushDestroyed();
    void teardown(Object& root);
    void teardown(Component& c);
    void unregister(Component& c);
    void enterPendingScene();
    void enterScene(std::unique_ptr<Scene> built);

    Time time_;
    double fixedStep_ = 0;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<SceneSource> source_;
    std::string pendingScene_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;

    std::vector<Component*> components_;  // awoken and not destroyed; nullptr = free slot
    size_t freeSlots_ = 0;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct Delayed {
        Ref<Object> object;
        double due;
    };
    std::vector<Delayed> delayed_;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    bool inRoutinePhase_ = false;
    bool quit_ = false;
    bool frameRequested_ = false;
    double requestedDue_ = kNeverDue;
};

}  // namespace engine
