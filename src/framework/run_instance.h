#pragma once
// The one-per-run components (music player, ads controller, screenshot maker) live in a
// scene that is loaded again and again: the first instance to wake keeps its object across
// scene loads, and every later copy destroys its own object at once.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

// True for the instance that stays (now recorded in `instance`); false for a copy, whose
// object is already on its way out, and for a component outside a live scene.
template <class T>
bool KeepFirstInstanceForRun(engine::Ref<T>& instance, T& self) {
    engine::Engine* e = self.engine();
    if (!e) return false;
    if (instance != nullptr && instance.get() != &self) {
        e->destroy(self.object());
        return false;
    }
    instance = &self;
    e->dontDestroyOnLoad(self.object());
    return true;
}
