#pragma once
// An event of the hub: an ordered list of handlers that anyone can join and only the hub can raise.

#include "core/Handler.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace tw {

class GameEvents;
class EventManager;

/// An ordered list of handlers, all called with the same payload when the event is raised.
///
/// Anyone may subscribe and unsubscribe; only GameEvents and EventManager raise. A raise calls the list
/// as it stood when the raise began: subscribing and unsubscribing replace the list as a whole and a
/// raise keeps hold of the one it started with. So a handler subscribed during a raise first runs in the
/// next one, and one unsubscribed during a raise still runs in it if it has not run yet (which is why
/// objects that subscribe are destroyed at the end of the frame, never in the middle of a raise).
/// Subscribing copies the list, which is cheap at set-up and tear-down; raising, which happens every
/// frame and for every man's death, never allocates.
template <class... Args>
class Event {
public:
    constexpr Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `handler`. One already in the list is added again and then runs twice per raise.
    void Subscribe(const Handler<Args...>& handler);

    /// Removes the last entry equal to `handler`; nothing happens when there is none.
    void Unsubscribe(const Handler<Args...>& handler);

    /// Shorthands for the two above: `GameEvents::OnGameUpdate.Subscribe(this, &InputManager::OnUpdate);`
    template <class T, class Method>
    void Subscribe(T* target, Method method) {
        Subscribe(Handler<Args...>::Of(target, method));
    }
    template <class T, class Method>
    void Unsubscribe(T* target, Method method) {
        Unsubscribe(Handler<Args...>::Of(target, method));
    }
    template <class Function>
    void Subscribe(Function* function) {
        Subscribe(Handler<Args...>::Of(function));
    }
    template <class Function>
    void Unsubscribe(Function* function) {
        Unsubscribe(Handler<Args...>::Of(function));
    }

    /// How many entries the list holds, duplicates included.
    std::size_t Count() const { return _handlers ? _handlers->size() : 0; }

private:
    friend class GameEvents;
    friend class EventManager;

    using List = std::vector<Handler<Args...>>;

    /// Calls every handler in subscription order; nothing when there are none.
    void Raise(Args... args) const;

    /// Drops every handler. Only for the hub's test-isolation reset.
    void Clear() { _handlers.reset(); }

    // Never modified once published: a raise in progress may still be iterating it. Null when empty,
    // so a raise with no handlers costs one test.
    std::shared_ptr<const List> _handlers;
};

// ---------------------------------------------------------------------------------------------------------

template <class... Args>
void Event<Args...>::Subscribe(const Handler<Args...>& handler) {
    auto next = _handlers ? std::make_shared<List>(*_handlers) : std::make_shared<List>();
    next->push_back(handler);
    _handlers = std::move(next);
}

template <class... Args>
void Event<Args...>::Unsubscribe(const Handler<Args...>& handler) {
    if (!_handlers) {
        return;
    }
    const List& current = *_handlers;
    const auto last = std::find(current.rbegin(), current.rend(), handler);
    if (last == current.rend()) {
        return;
    }
    if (current.size() == 1) {
        _handlers.reset();
        return;
    }
    auto next = std::make_shared<List>(current);
    next->erase(next->begin() + (std::prev(last.base()) - current.begin()));
    _handlers = std::move(next);
}

template <class... Args>
void Event<Args...>::Raise(Args... args) const {
    // A local reference keeps this list alive even when a handler replaces _handlers.
    const std::shared_ptr<const List> handlers = _handlers;
    if (!handlers) {
        return;
    }
    for (const Handler<Args...>& handler : *handlers) {
        handler(args...);
    }
}

}  // namespace tw
