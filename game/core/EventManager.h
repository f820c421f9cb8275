// The event bus: a process-wide, typed publish/subscribe hub. Listeners register under an
// event type and are called synchronously, in subscription order, by Broadcast.
//
// Changing the registrations during a delivery is safe: a listener removed during a
// delivery is not called afterwards, and one added is first called by the next broadcast.
// A subscriber is known by its most-derived address, whatever base it was passed as.
#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Tallowgate {

template <typename T>
class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void OnEvent(T eventInstance) = 0;
};

class EventManager {
public:
    // The single bus, created on first use and never replaced.
    [[nodiscard]] static EventManager& Instance();

    // Registers `subscriber` under T; the same subscriber may be registered more than once.
    template <typename T, typename S>
    void Subscribe(S* subscriber);
    // Removes the first registration of `subscriber` under T, if any.
    template <typename T, typename S>
    void Unsubscribe(S* subscriber);
    // Calls OnEvent on every registered IEventListener<T>, first subscribed first; others
    // are skipped. A listener's error propagates and ends the delivery.
    template <typename T>
    void Broadcast(T eventInstance);

    // Live registrations under T (tests and diagnostics).
    template <typename T>
    [[nodiscard]] std::size_t SubscriberCount() const;

private:
    struct Entry {
        const void* identity;
        void* listener;  // IEventListener<T>* of the list's T, or null when not a listener
        engine::ObjectId life;
        bool removed;
    };
    struct List {
        std::vector<Entry> entries;
        int delivering = 0;
        bool hasRemoved = false;
    };

    template <typename S>
    static const void* IdentityOf(S* subscriber);
    void Add(std::type_index type, Entry entry);
    void Remove(std::type_index type, const void* identity);
    List* Find(std::type_index type);
    static void EndDelivery(List& list);

    std::unordered_map<std::type_index, List> m_Subscribers;
};

// --- members ---

template <typename S>
const void* EventManager::IdentityOf(S* subscriber)
{
    if constexpr (std::is_polymorphic_v<S>) {
        return dynamic_cast<const void*>(subscriber);
    } else {
        return subscriber;
    }
}

template <typename T, typename S>
void EventManager::Subscribe(S* subscriber)
{
    if (!subscriber) {
        return;
    }
    void* listener = nullptr;
    if constexpr (std::is_base_of_v<IEventListener<T>, S>) {
        listener = static_cast<IEventListener<T>*>(subscriber);
    } else if constexpr (std::is_polymorphic_v<S>) {
        listener = dynamic_cast<IEventListener<T>*>(subscriber);
    }
    engine::ObjectId life;
    if constexpr (std::is_base_of_v<engine::Object, S>) {
        life = subscriber->Id();
    }
    Add(typeid(T), Entry{IdentityOf(subscriber), listener, life, false});
}

template <typename T, typename S>
void EventManager::Unsubscribe(S* subscriber)
{
    if (subscriber) {
        Remove(typeid(T), IdentityOf(subscriber));
    }
}

template <typename T>
void EventManager::Broadcast(T eventInstance)
{
    List* list = Find(typeid(T));
    if (!list) {
        return;
    }
    struct Delivery {
        List& list;
        ~Delivery() { EndDelivery(list); }
    } delivery{*list};
    ++list->delivering;
    const std::size_t count = list->entries.size();  // later additions wait for the next broadcast
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = list->entries[i];  // a copy: the list may grow meanwhile
        if (entry.removed || !entry.listener) {
            continue;
        }
        if (!entry.life.IsNull() && engine::Object::Resolve(entry.life) == nullptr) {
            continue;  // freed without unsubscribing; never call into freed memory
        }
        static_cast<IEventListener<T>*>(entry.listener)->OnEvent(eventInstance);
    }
}

template <typename T>
std::size_t EventManager::SubscriberCount() const
{
    const auto it = m_Subscribers.find(typeid(T));
    if (it == m_Subscribers.end()) {
        return 0;
    }
    std::size_t count = 0;
    for (const Entry& e : it->second.entries) {
        count += e.removed ? 0 : 1;
    }
    return count;
}

}  // namespace Tallowgate
