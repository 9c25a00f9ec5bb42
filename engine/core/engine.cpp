/*
 * Drives the game one frame at a time and owns the life of objects, components, routines and
 * scenes. Each step advances the clocks, runs start, update and routines, lets the subsystems
 * update and draw, and then carries out the queued destruction and scene change. Hooks can change
 * nearly everything while lists are being walked, so removal is deferred: destroy only queues,
 * component slots are set to null, and finished routines are swept later. Hooks go through
 * callHook, which contains their exceptions.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/active_scene.h"
#include "engine/core/application.h"
#include "engine/core/clone.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine_state.h"

namespace engine {

namespace {
constexpr double kWaitEpsilon = 1e-6;  // absorbs the rounding of summed frame steps
}

// Both scenes last as long as the engine: a load swaps the roots of scene_ and leaves those of
// kept_ alone.
Engine::Engine()
    : scene_(std::make_unique<Scene>("", this, true)),
      kept_(std::make_unique<Scene>("DontDestroyOnLoad", this, true)) {}

Engine::~Engine() {
    // Everything still alive is torn down with the usual calls, so components can
    // unsubscribe from each other while both still exist.
    for (Scene* s : {scene_.get(), kept_.get()})
        for (auto& r : s->roots_) destroy(*r);
    flushDestroyed();
    // A coroutine handle does not free its frame by itself, so any that is left is destroyed by
    // hand.
    for (auto& s : routines_)
        if (s->root) s->root.destroy();
    routines_.clear();
}

// Either this engine's own flag or the process-wide one is enough.
bool Engine::quitRequested() const {
    return quit_ || app::quitRequested();
}

// --------------------------------------------------------------------------- frame loop

void Engine::step(double realSeconds, double idleSeconds) {
    // A fixed step replaces measured time and leaves no idle share, so runs with the same step
    // count see the same clock.
    const double dt = fixedStep_ > 0 ? fixedStep_ : std::max(0.0, realSeconds);
    const double idle = fixedStep_ > 0 ? 0.0 : std::clamp(idleSeconds, 0.0, dt);
    // Only the part that was not idle is capped. With 5 s real, 4.9 s idle and a cap above 0.1,
    // the delta is 0.1 s, yet the clocks still advance by the full 5 s.
    const float unscaled = static_cast<float>(std::min<double>(dt - idle, time_.maximumDeltaTime));
    // Cleared before any hook runs, so a request made during this frame counts for the next one.
    frameRequested_ = false;
    requestedDue_ = kNeverDue;
    const float scale = std::max(0.0f, time_.timeScale);
    time_.frameCount += 1;
    time_.realtimeSinceStartup += dt;
    time_.unscaledDeltaTime = unscaled;
    time_.idleTime = idle;
    time_.unscaledTime += static_cast<double>(unscaled) + idle;
    time_.deltaTime = unscaled * scale;
    // Idle time is scaled as well: at timeScale 0.5, a delta of 0.1 s with 4.9 s idle adds 0.05 +
    // 2.45 = 2.5 s.
    time_.time += static_cast<double>(time_.deltaTime) + idle * static_cast<double>(scale);

    for (auto& s : subsystems_) s->beginFrame(*this);

    // Taken once for both passes. A component that awakes during them lands beyond this count and
    // gets its start and first update in the next frame, so update does not come before start.
    const size_t count = components_.size();
    runStarts(count);
    runUpdates(count);
    runRoutines();

    for (auto& s : subsystems_) s->lateUpdate(*this);
    for (auto& s : subsystems_) s->render(*this);

    for (auto& d : delayed_)
        if (d.object && time_.time + kWaitEpsilon >= d.due) destroy(*d.object);
    // Drops the entries just fired, and also those whose object was destroyed some other way
    // before its delay ran out.
    std::erase_if(delayed_, [&](const Delayed& d) {
        return d.object == nullptr || d.object->destroyRequested();
    });
    // Comes after rendering, so an object passed to destroy during update still exists for this
    // frame's lateUpdate and render.
    flushDestroyed();
    enterPendingScene();

    for (auto& s : subsystems_) s->endFrame(*this);
}

// Runs one lifecycle hook and keeps its exception from ending the frame for the other components.
void Engine::callHook(Component& c, void (Component::*hook)(), const char* name) {
    std::string what;
    try {
        (c.*hook)();
        return;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception that is no std::exception";
    }
    log::error("Engine: " + c.className() + "." + name + "() on object " + c.object().path() +
               " failed: " + what + "; that component is disabled");
    // This may call onDisable through callHook again. If that throws too, the component is already
    // disabled and setEnabled returns at once, which ends the recursion.
    c.setEnabled(false);
}

// Tells how long the frame loop may sleep: 0 when something needs a frame now, otherwise the real
// seconds to the nearest deadline. A component that has already started does not count, so having
// an update hook alone does not keep frames coming.
double Engine::secondsUntilNextFrame() const {
    if (frameRequested_ || !pendingScene_.empty()) return 0;
    // A component still waiting for its start needs a frame to get it.
    for (const Component* c : components_)
        if (c && !c->started_ && !c->destroyRequested_ && c->isActiveAndEnabled()) return 0;
    double due = requestedDue_;
    const double scale = std::max(0.0f, time_.timeScale);
    // Scaled game time runs at `scale` seconds per real second (idle time counts in full).
    const auto scaledDue = [&](double deadline) {
        // At time 10 and scale 0.5, a deadline of 12 is 4 real seconds away. At scale 0 game time
        // stands still and the deadline cannot arrive.
        return scale > 0 ? (deadline - time_.time) / scale : kNeverDue;
    };
    for (const auto& r : routines_) {
        const RoutineState& s = *r;
        if (s.done || s.stopped) continue;
        switch (s.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                return 0;
            case WaitKind::Scaled:
                due = std::min(due, scaledDue(s.deadline));
                break;
            case WaitKind::Real:
                due = std::min(due, s.deadline - time_.realtimeSinceStartup);
                break;
        }
    }
    for (const Delayed& d : delayed_)
        if (d.object) due = std::min(due, scaledDue(d.due));
    for (const auto& sub : subsystems_) due = std::min(due, sub->secondsUntilDue(*this));
    // A deadline already passed gives a negative distance, which is reported as due now.
    return std::max(0.0, due);
}

void Engine::runStarts(size_t count) {
    // The second bound is tested each round because the list may have become shorter than count.
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || c->destroyRequested_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a start that throws is not tried again when the component is
        // re-enabled.
        c->started_ = true;
        callHook(*c, &Component::start, "start");
    }
}

void Engine::runUpdates(size_t count) {
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || c->destroyRequested_ || !c->isActiveAndEnabled()) continue;
        callHook(*c, &Component::update, "update");
    }
}

// --------------------------------------------------------------------------- lifecycle

void Engine::componentAdded(Component& c) {
    if (c.object_->activeInHierarchy()) {
        if (!c.awoken_) {
            c.awoken_ = true;
            // The slot number lets unregister find the entry without a search, so it must match
            // the position in components_.
            c.engineIndex_ = static_cast<int>(components_.size());
            components_.push_back(&c);
            callHook(c, &Component::awake, "awake");
        }
        // Tested afresh because awake may have disabled or destroyed the component or deactivated
        // its object; an awake that threw has also disabled it.
        if (c.enabled_ && !c.enabledState_ && !c.destroyRequested_ &&
            c.object_->activeInHierarchy()) {
            // Set before the hook, so a nested enable call from inside it does not deliver
            // onEnable twice.
            c.enabledState_ = true;
            callHook(c, &Component::onEnable, "onEnable");
        }
    }
}

// Compares the wanted state with what the hooks were last told, so onEnable and onDisable
// alternate and a change without effect calls neither.
void Engine::componentEnabledChanged(Component& c) {
    if (!c.awoken_) return;  // its awake comes with activation
    const bool want = c.isActiveAndEnabled() && !c.destroyRequested_;
    if (want && !c.enabledState_) {
        c.enabledState_ = true;
        callHook(c, &Component::onEnable, "onEnable");
    } else if (!want && c.enabledState_) {
        c.enabledState_ = false;
        callHook(c, &Component::onDisable, "onDisable");
    }
}

void Engine::activateTree(Object& root) {
    if (!root.activeInHierarchy() || root.destroyRequested_) return;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        if (!root.activeInHierarchy()) return;  // a hook deactivated it again
        componentAdded(*root.components_[i]);
    }
    for (size_t i = 0; i < root.children_.size(); ++i) {
        Object& child = *root.children_[i];
        // A child switched off itself stays asleep with its whole subtree.
        if (child.active_) activateTree(child);
    }
}

void Engine::deactivateTree(Object& root) {
    if (root.activeInHierarchy()) return;  // a hook activated it again
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        // Deactivation ends routines for good; activating the object again does not resume them.
        stopAllRoutines(c);
        if (c.enabledState_) {
            c.enabledState_ = false;
            callHook(c, &Component::onDisable, "onDisable");
        }
    }
    for (size_t i = 0; i < root.children_.size(); ++i) {
        Object& child = *root.children_[i];
        if (child.active_) deactivateTree(child);
    }
}

// --------------------------------------------------------------------------- objects

Object& Engine::createObject(std::string name, Object* parent) {
    return adopt(std::make_unique<Object>(std::move(name)), parent);
}

Object& Engine::adopt(std::unique_ptr<Object> root, Object* parent) {
    if (parent) return parent->adoptChild(std::move(root));
    // The object joins the scene before activateTree, so its awake can already reach the engine
    // and find other objects.
    Object& ref = scene_->adopt(std::move(root));
    activateTree(ref);
    return ref;
}

Object& Engine::instantiate(const Object& original, Object* parent) {
    std::unique_ptr<Object> copy = cloneTree(original);
    copy->setName(original.name() + "(Clone)");
    return adopt(std::move(copy), parent);
}

Object& Engine::instantiate(const Object& original, const glm::vec3& position,
                            const glm::quat& rotation, Object* parent) {
    std::unique_ptr<Object> copy = cloneTree(original);
    copy->setName(original.name() + "(Clone)");
    // Taken before the pointer is moved away; the object itself stays at the same address.
    Object& ref = *copy;
    // Place before it comes to life so that awake already sees the final placement.
    if (parent) {
        // Linked only while the placement is set, so that the parent can be taken into account;
        // adopt then does the real attaching.
        copy->parent_ = parent;
        copy->transform_.setPosition(position);
        copy->transform_.setRotation(rotation);
        copy->parent_ = nullptr;
    } else {
        copy->transform_.setLocalPosition(position);
        copy->transform_.setLocalRotation(rotation);
    }
    adopt(std::move(copy), parent);
    return ref;
}

// Marks and queues; hooks and freeing wait for flushDestroyed. A second call finds the mark and
// does nothing.
void Engine::destroy(Object& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::destroy(Object& object, float delaySeconds) {
    if (delaySeconds <= 0) return destroy(object);
    // The delay counts in scaled game time, so it stretches in slow motion and stops at timeScale
    // 0. The Ref turns null if the object goes earlier.
    delayed_.push_back({Ref<Object>(&object), time_.time + delaySeconds});
}

void Engine::destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(&component);
}

void Engine::dontDestroyOnLoad(Object& object) {
    // The whole tree moves, even when a child was passed. A root outside the current scene, such
    // as one already kept, is left where it is.
    Object& root = object.root();
    if (root.scene_ != scene_.get()) return;
    std::unique_ptr<Object> owned = scene_->release(root);
    if (owned) kept_->adopt(std::move(owned));
}

Object* Engine::find(std::string_view path) const {
    // The current scene wins when both scenes hold the same path.
    if (Object* o = scene_->find(path)) return o;
    return kept_->find(path);
}

size_t Engine::liveObjectCount() {
    size_t n = 0;
    forEachObject([&](Object&) { ++n; });
    return n;
}

// --------------------------------------------------------------------------- destruction

void Engine::teardown(Component& c) {
    stopAllRoutines(c);
    if (c.enabledState_) {
        c.enabledState_ = false;
        callHook(c, &Component::onDisable, "onDisable");
    }
}

void Engine::teardown(Object& root) {
    // Two passes over the tree: every component gets its onDisable before the first onDestroy, so
    // onDestroy does not meet a neighbour that is still enabled.
    root.forEachInTree([this](Object& o) {
        // Marking the descendants turns later destroy calls on them into no-ops and keeps
        // activateTree from waking them.
        o.destroyRequested_ = true;
        for (size_t i = 0; i < o.components_.size(); ++i) teardown(*o.components_[i]);
    });
    root.forEachInTree([this](Object& o) {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            c.destroyRequested_ = true;
            // A component that never awoke gets no onDestroy.
            if (c.awoken_) callHook(c, &Component::onDestroy, "onDestroy");
            unregister(c);
        }
    });
}

void Engine::unregister(Component& c) {
    stopAllRoutines(c);
    if (c.engineIndex_ >= 0) {
        // The slot is emptied, not erased, because erasing would shift the indices held by other
        // components and by loops in progress.
        components_[static_cast<size_t>(c.engineIndex_)] = nullptr;
        c.engineIndex_ = -1;
        ++freeSlots_;
    }
}

void Engine::flushDestroyed() {
    // Hooks may ask for more destruction; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Object>> objects;
        std::vector<Ref<Component>> comps;
        // Swapped out so that hooks can queue more into the members while this batch is handled;
        // the outer loop picks those up.
        objects.swap(destroyObjects_);
        comps.swap(destroyComponents_);

        // Only the topmost of each destroyed subtree is handled; its descendants go with it.
        std::erase_if(objects, [](const Ref<Object>& r) {
            if (r == nullptr) return true;
            // If A and its child B are both queued, B finds A marked and is dropped here, since
            // tearing down A covers it.
            for (Object* p = r->parent(); p; p = p->parent())
                if (p->destroyRequested()) return true;
            return false;
        });
        for (auto& r : objects)
            if (r) teardown(*r);
        for (auto& r : comps) {
            // A component whose object is being destroyed has already had its hooks from the
            // object's teardown.
            if (r == nullptr || r->object().destroyRequested()) continue;
            teardown(*r);
            if (r->awoken_) callHook(*r, &Component::onDestroy, "onDestroy");
            unregister(*r);
        }
        // All hooks have run; now the memory goes and the Refs turn null.
        for (auto& r : comps) {
            if (r == nullptr || r->object().destroyRequested()) continue;
            auto& list = r->object().components_;
            std::erase_if(list,
                          [&](const std::unique_ptr<Component>& c) { return c.get() == r.get(); });
        }
        for (auto& r : objects) {
            if (r == nullptr) continue;
            std::unique_ptr<Object> owned = r->detach();
            owned.reset();
        }
    }
    // Closes the gaps and renumbers: slots A, null, B become A, B, and the index of B goes from 2
    // to 1. During the routine phase this is put off, and freeSlots_ keeps the count for a later
    // flush.
    if (freeSlots_ > 0 && !inRoutinePhase_) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i)
            components_[i]->engineIndex_ = static_cast<int>(i);
        freeSlots_ = 0;
    }
}

// --------------------------------------------------------------------------- scenes

void Engine::loadScene(std::string name) {
    // Only remembered until the end of the frame; of several calls in one frame, the last name
    // wins.
    pendingScene_ = std::move(name);
}

void Engine::enterPendingScene() {
    if (pendingScene_.empty()) return;
    // Emptied before building, so a load requested by the new scene's hooks is kept for the next
    // frame.
    const std::string name = std::exchange(pendingScene_, {});
    if (!source_) {
        log::error("Engine::loadScene(): no scene source; cannot load \"" + name + "\"");
        return;
    }
    std::unique_ptr<Scene> built = source_->build(*this, name);
    if (!built) {
        log::error("Engine::loadScene(): scene \"" + name + "\" could not be loaded; " +
                   "staying in \"" + scene_->name() + "\"");
        return;
    }
    enterScene(std::move(built));
}

bool Engine::loadSceneNow(const std::string& name) {
    // An immediate load overrides a queued one, even if it then fails. On failure the current
    // scene stays as it was.
    pendingScene_.clear();
    if (!source_) {
        log::error("Engine::loadSceneNow(): no scene source; cannot load \"" + name + "\"");
        return false;
    }
    std::unique_ptr<Scene> built = source_->build(*this, name);
    if (!built) return false;
    enterScene(std::move(built));
    return true;
}

void Engine::enterScene(std::unique_ptr<Scene> built) {
    // The old scene is torn down completely, hooks included, before the name changes or any new
    // object arrives.
    for (auto& r : scene_->roots_) destroy(*r);
    flushDestroyed();
    scene_->setName(built->name());
    setActiveSceneName(built->name());
    std::vector<Object*> fresh;
    while (!built->roots_.empty()) {
        // Taking roots from the front keeps their order in the new scene.
        std::unique_ptr<Object> r = built->release(*built->roots_.front());
        fresh.push_back(r.get());
        scene_->adopt(std::move(r));
    }
    // Waking starts only after all roots have been adopted, so an awake can find objects under any
    // of them.
    for (Object* r : fresh) activateTree(*r);
    log::info("scene: loaded " + built->name());
    for (auto& s : subsystems_) s->sceneLoaded(*this);
}

// --------------------------------------------------------------------------- routines

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.id = nextRoutineId_++;
    s.engine = this;
    s.owner = &owner;
    s.root = routine.release();
    // The state lives on the heap, so this pointer holds when routines_ grows and moves its
    // elements.
    s.root.promise().state = &s;
    s.leaf = s.root;
    // Keeps runRoutines from resuming it again in the frame it was started.
    s.suspendedFrame = time_.frameCount;
    routines_.push_back(std::move(state));
    // Copied out before resuming, because a routine that finishes at once may have its state freed
    // by the cleanup below.
    const RoutineHandle handle{s.id};
    resume(s);  // the first part runs at once
    if (!inRoutinePhase_) cleanupRoutines();
    return handle;
}

void Engine::resume(RoutineState& s) {
    // While this is set, stop calls only mark the routine, since destroying a coroutine frame that
    // is executing is undefined behaviour.
    s.running = true;
    // A suspension that sets no wait leaves None, which counts as ready in the next frame.
    s.wait = WaitKind::None;
    s.leaf.resume();
    s.running = false;
    // Execution continues at the leaf, but the routine is finished only when its root is. An
    // exception stored there is logged and goes no further.
    if (s.root.done()) {
        s.done = true;
        if (s.root.promise().error) {
            try {
                std::rethrow_exception(s.root.promise().error);
            } catch (const std::exception& e) {
                log::error("Engine: a routine of " + s.owner->className() + " on object " +
                           s.owner->object().name() + " failed: " + e.what());
            } catch (...) {
                log::error("Engine: a routine of " + s.owner->className() + " on object " +
                           s.owner->object().name() + " failed");
            }
        }
    }
}

void Engine::runRoutines() {
    inRoutinePhase_ = true;
    // Routines started during this pass are appended beyond count; they have already run their
    // first part. Cleanup is held back meanwhile, so the indices stay valid.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.done || s.stopped || s.running) continue;
        if (s.suspendedFrame >= time_.frameCount) continue;  // started or suspended this frame
        bool ready = false;
        switch (s.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Scaled:
                ready = time_.time + kWaitEpsilon >= s.deadline;
                break;
            case WaitKind::Real:
                // Ten steps of 0.1 sum to 0.9999999999999999, so without the tolerance a deadline
                // of 1.0 would be met a frame late.
                ready = time_.realtimeSinceStartup + kWaitEpsilon >= s.deadline;
                break;
        }
        if (ready) resume(s);
    }
    inRoutinePhase_ = false;
    cleanupRoutines();
}

void Engine::cleanupRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) {
        // A running routine is kept even when stopped, as its frame is still in use; a later sweep
        // takes it.
        if (s->running || !(s->done || s->stopped)) return false;
        if (s->root) s->root.destroy();
        return true;
    });
}

void Engine::stopRoutine(Component& owner, RoutineHandle handle) {
    for (auto& s : routines_) {
        // The owner must match too, so a component cannot stop another's routine with its handle.
        if (s->id != handle.id || s->owner != &owner || s->done || s->stopped) continue;
        s->stopped = true;
        if (!s->running && s->root) {
            s->root.destroy();
            // Cleared so that cleanupRoutines does not destroy the same frame twice.
            s->root = {};
        }
    }
    if (!inRoutinePhase_) cleanupRoutines();
}

void Engine::stopAllRoutines(Component& owner) {
    bool any = false;
    for (auto& s : routines_) {
        if (s->owner != &owner || s->done || s->stopped) continue;
        s->stopped = true;
        any = true;
        if (!s->running && s->root) {
            s->root.destroy();
            s->root = {};
        }
    }
    // During the routine phase the stopped entries stay in the list, and runRoutines sweeps them
    // at its end.
    if (any && !inRoutinePhase_) cleanupRoutines();
}

// Leaves out entries that have ended but are not swept yet.
size_t Engine::routineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](auto& s) { return !s->done && !s->stopped; }));
}

}  // namespace engine
