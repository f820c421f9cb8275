// Single-instance access for GameMain, Inventory, LevelLoader and UIManager. Instance()
// returns the live instance, finding it in the loaded scenes or making a fresh one, and a
// second instance that comes into being destroys its own scene object (the engine's
// first-stays registration).
#pragma once

#include "engine/scene/InstanceSlot.h"
#include "engine/scene/World.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Tallowgate::detail {
// The line for duplicates, written once in Singleton.cpp rather than in every singleton.
void LogDuplicateSingletons(std::string_view name);
}  // namespace Tallowgate::detail

template <typename T>
class Singleton : public engine::Component {
public:
    // The registered instance; else the one live instance in the loaded scenes; else (after
    // destroying duplicates) a new one on a new object that survives scene changes.
    [[nodiscard]] static T& Instance();
    // The registered live instance, without looking or creating (nullptr if none).
    [[nodiscard]] static T* Existing() { return s_Instance.Get(); }
    // Drops the registration without destroying anything; the next Instance() looks again.
    static void ForgetInstance() { s_Instance.Reset(); }

    // Registration when created: a newcomer beside a live instance destroys its own object.
    void Awake() final;

protected:
    // T's own creation hook, run only for the instance that stays.
    virtual void AwakeInstance() {}
    void OnDestroy() override;

private:
    static inline engine::InstanceSlot<T> s_Instance{engine::InstancePolicy::KeepFirst};
};

// --- members ---

template <typename T>
T& Singleton<T>::Instance()
{
    if (T* registered = s_Instance.Get()) {
        return *registered;
    }
    // No object at hand to ask for its world: the game's one running world.
    engine::World* world = engine::World::Current();
    if (!world) {
        throw std::logic_error("Singleton: no world is running");
    }
    std::vector<T*> found = world->FindObjectsOfType<T>();
    std::erase_if(found, [](T* c) { return c->IsDestroyRequested() || c->GetObject().IsDestroyRequested(); });
    const std::string name = engine::ShortTypeName<T>();
    if (found.size() == 1) {
        s_Instance.Claim(*found.front());
        found.front()->GetObject().SetName(name);
        return *found.front();
    }
    if (found.size() > 1) {
        Tallowgate::detail::LogDuplicateSingletons(name);
        for (T* copy : found) {
            world->Destroy(copy->GetObject());
        }
    }
    engine::SceneObject& object = world->CreateObject(name);
    T& made = object.AddComponent<T>();  // its Awake claims the slot
    world->DontDestroyOnLoad(object);
    return made;
}

template <typename T>
void Singleton<T>::Awake()
{
    if (s_Instance.Claim(static_cast<T&>(*this))) {
        AwakeInstance();
    }
}

template <typename T>
void Singleton<T>::OnDestroy()
{
    s_Instance.Release(static_cast<T&>(*this));
}
