#pragma once
// The scheduler's record of one started routine (shared by its nested steps).
#include "engine/core/coroutine.h"
#include <cstdint>

#include "engine/core/routine.h"

namespace engine {

class Component;
class Engine;

struct RoutineState {
    std::uint64_t id = 0;
    Engine* engine = nullptr;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost nested step, resumed next
    WaitKind wait = WaitKind::None;
    double deadline = 0;
    std::uint64_t suspendedFrame = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

}  // namespace engine
