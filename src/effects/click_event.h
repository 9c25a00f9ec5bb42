#pragma once
// ClickEvent: an event without arguments whose listeners come from two places: bindings set
// where the scene was authored (each calls a named operation of a target component) and
// callables added from code. Invoke calls the bindings in their order, then the code
// listeners in the order they were added; what a call adds or removes counts from the next
// invoke. Targets destroyed since are passed over.
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/value.h"

class ClickEvent {
public:
    using ListenerId = int;

    // Bindings from the scene file.
    std::vector<engine::CallBinding> bindings;

    ListenerId AddListener(std::function<void()> listener);
    // False when no listener has that id.
    bool RemoveListener(ListenerId id);
    size_t ListenerCount() const { return listeners_.size(); }

    // `where` names the owner in the error line for a target without the named operation.
    void Invoke(const std::string& where) const;

private:
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};
