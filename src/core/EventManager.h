#pragma once
// A publish/subscribe table keyed by the payload's type, for events that need no slot in the hub.

#include "core/Event.h"

#include <cstddef>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace tw {

/// A table of handler lists keyed by payload type: TriggerEvent with a T calls the handlers of T.
///
/// Handlers are Handler<const T&>, so TriggerEvent hands every handler the caller's own object, never a
/// copy (an operation may still take it by value). The key is the exact type named at the trigger: a
/// handler of a base class is not called for a derived payload unless it is triggered as the base.
/// Each list behaves as a hub event: subscription order, duplicates run twice, and a trigger calls the
/// list as it stood when the trigger began.
class EventManager {
public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    /// Appends `listener` to the list of T, creating the list when T has none yet.
    template <class T>
    void Subscribe(const Handler<const T&>& listener);

    /// Removes the last entry of T's list equal to `listener`. The (possibly empty) list stays.
    template <class T>
    void Unsubscribe(const Handler<const T&>& listener);

    /// Calls every handler of T in subscription order with `eventData`; nothing when T has none.
    template <class T>
    void TriggerEvent(const T& eventData) const;

    /// Entries in T's list, zero when there is no list.
    template <class T>
    std::size_t Count() const;

private:
    // Lets the table own lists of different payload types; the key says which derived list it is.
    struct IEventList {
        virtual ~IEventList() = default;
    };
    template <class T>
    struct EventList final : IEventList {
        Event<const T&> event;
    };

    template <class T>
    const Event<const T&>* Find() const;
    template <class T>
    Event<const T&>& FindOrAdd();

    // Lists are held by pointer so that adding a type during a trigger, which may rehash the table,
    // never moves the event that is being raised.
    std::unordered_map<std::type_index, std::unique_ptr<IEventList>> _eventDictionary;
};

// ---------------------------------------------------------------------------------------------------------

template <class T>
void EventManager::Subscribe(const Handler<const T&>& listener) {
    FindOrAdd<T>().Subscribe(listener);
}

template <class T>
void EventManager::Unsubscribe(const Handler<const T&>& listener) {
    if (Find<T>() != nullptr) {
        FindOrAdd<T>().Unsubscribe(listener);
    }
}

template <class T>
void EventManager::TriggerEvent(const T& eventData) const {
    if (const Event<const T&>* event = Find<T>()) {
        event->Raise(eventData);
    }
}

template <class T>
std::size_t EventManager::Count() const {
    const Event<const T&>* event = Find<T>();
    return event != nullptr ? event->Count() : 0;
}

template <class T>
const Event<const T&>* EventManager::Find() const {
    const auto entry = _eventDictionary.find(std::type_index(typeid(T)));
    if (entry == _eventDictionary.end()) {
        return nullptr;
    }
    // The entry of typeid(T) is only ever created as an EventList<T>, so this downcast is exact.
    return &static_cast<const EventList<T>&>(*entry->second).event;
}

template <class T>
Event<const T&>& EventManager::FindOrAdd() {
    std::unique_ptr<IEventList>& entry = _eventDictionary[std::type_index(typeid(T))];
    if (entry == nullptr) {
        entry = std::make_unique<EventList<T>>();
    }
    return static_cast<EventList<T>&>(*entry).event;
}

}  // namespace tw
