/*
 * Keeps the code listeners under ids and fires them after the scene bindings.
 */
#include "src/effects/click_event.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/reflect/named_call.h"

ClickEvent::ListenerId ClickEvent::AddListener(std::function<void()> listener) {
    // Ids count up and are not reused after a removal, so a stale id cannot remove a later
    // listener.
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

bool ClickEvent::RemoveListener(ListenerId id) {
    return std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; }) > 0;
}

void ClickEvent::Invoke(const std::string& where) const {
    // Copies: a call may change the bindings or the listeners, or destroy the owner.
    const std::vector<engine::CallBinding> calls = bindings;
    std::vector<std::function<void()>> fns;
    fns.reserve(listeners_.size());
    for (const Listener& l : listeners_) fns.push_back(l.fn);
    for (const engine::CallBinding& b : calls) {
        // Resolved just before its own call, since an earlier binding may have destroyed this
        // target.
        engine::Component* target = b.target.get();
        if (!target) continue;
        if (!engine::invokeNamed(*target, b.call))
            engine::log::error(where + ": " + target->className() + " has no operation '" + b.call +
                               "'");
    }
    // Calling an empty std::function would throw, so one added without a callable is skipped.
    for (auto& fn : fns)
        if (fn) fn();
}
