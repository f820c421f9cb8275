// The one way a single-instance component (or an announced scene object) registers itself.
// A slot holds at most one instance; an instance whose destruction was asked for reads as
// absent at once, so a set torn down and built again in one frame keeps the new instances.
// The policy says who wins when a second one claims a slot that is held:
//   KeepFirst   the holder stays; the newcomer destroys its own object, with one log line
//   NewestWins  the newcomer replaces the holder, which stays alive (the save store)
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

enum class InstancePolicy {
    KeepFirst,
    NewestWins,
};

namespace detail {
// The non-template halves of the slot, in InstanceSlot.cpp: they are the same for every type.
[[nodiscard]] std::string ShortTypeName(const std::type_info& type, bool isComponent);
void LogSecondInstance(std::string_view typeName, std::string_view holder, std::string_view newcomer);
}  // namespace detail

// The name a type is known by: its registered component name, else its C++ name without
// namespaces ("GameMain").
template <typename T>
[[nodiscard]] std::string ShortTypeName()
{
    return detail::ShortTypeName(typeid(T), std::is_base_of_v<Component, T>);
}

template <typename T>
class InstanceSlot {
public:
    explicit InstanceSlot(InstancePolicy policy) : m_Policy(policy) {}

    // Registers `candidate` under the policy. Returns false when it lost to a live holder
    // and has destroyed its own object (KeepFirst); claiming again as the holder is fine.
    bool Claim(T& candidate);
    // Empties the slot if `instance` holds it (its OnDestroy); another holder is left alone.
    void Release(const T& instance);
    // Empties the slot without destroying anything.
    void Reset() { m_Holder.Reset(); }
    // The holder, unless it or its object is gone or marked for destruction.
    [[nodiscard]] T* Get() const;
    [[nodiscard]] InstancePolicy Policy() const { return m_Policy; }

private:
    [[nodiscard]] static SceneObject& ObjectOf(T& instance);
    [[nodiscard]] static bool IsLive(T& instance);

    InstancePolicy m_Policy;
    Ref<T> m_Holder;
};

// --- members ---

template <typename T>
SceneObject& InstanceSlot<T>::ObjectOf(T& instance)
{
    if constexpr (std::is_base_of_v<SceneObject, T>) {
        return instance;
    } else {
        return instance.GetObject();
    }
}

template <typename T>
bool InstanceSlot<T>::IsLive(T& instance)
{
    return !instance.IsDestroyRequested() && !ObjectOf(instance).IsDestroyRequested();
}

template <typename T>
T* InstanceSlot<T>::Get() const
{
    T* holder = m_Holder.Get();
    return holder && IsLive(*holder) ? holder : nullptr;
}

template <typename T>
bool InstanceSlot<T>::Claim(T& candidate)
{
    T* holder = Get();
    if (m_Policy == InstancePolicy::KeepFirst && holder && holder != &candidate) {
        detail::LogSecondInstance(ShortTypeName<T>(), ObjectOf(*holder).Name(), ObjectOf(candidate).Name());
        SceneObject& own = ObjectOf(candidate);
        own.GetWorld().Destroy(own);
        return false;
    }
    m_Holder = &candidate;
    return true;
}

template <typename T>
void InstanceSlot<T>::Release(const T& instance)
{
    if (m_Holder.Get() == &instance) {
        m_Holder.Reset();
    }
}

}  // namespace engine
