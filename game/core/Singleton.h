// Single-instance access for GameMain, Inventory, LevelLoader and UIManager. Instance()
// returns the live instance, finding it in the loaded scenes or making a fresh one, and a
// second instance that comes into being destroys its own scene object.
#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <cxxabi.h>  // Required for: abi::__cxa_demangle

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <typeinfo>

template <typename T>
class Singleton : public engine::Component {
public:
    // The cached instance; else the one live instance in the loaded scenes; else (after
    // destroying duplicates) a new one on a new object that survives scene changes.
    [[nodiscard]] static T& Instance();
    // The cached live instance, without looking or creating (nullptr if none).
    [[nodiscard]] static T* Existing() { return s_Instance.GetLive(); }
    // Drops the cache without destroying anything; the next Instance() looks again.
    static void ForgetInstance() { s_Instance.Reset(); }

    // Registration when created: a newcomer beside a live instance destroys its own object.
    void Awake() final;

protected:
    // T's own creation hook, run only for the instance that stays.
    virtual void AwakeInstance() {}
    void OnDestroy() override;

private:
    [[nodiscard]] static std::string ShortTypeName();
    [[nodiscard]] static bool IsLive(const T* candidate);

    static inline engine::Ref<T> s_Instance;
};

// --- members ---

template <typename T>
std::string Singleton<T>::ShortTypeName()
{
    if (const auto* entry = engine::ComponentRegistry::Instance().Find(typeid(T))) {
        return entry->name;
    }
    // A type that was never registered (tests): its demangled name without namespaces.
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <typename T>
bool Singleton<T>::IsLive(const T* candidate)
{
    // An instance whose object is already on its way out counts as absent: a set destroyed
    // and built again in one frame keeps the new instances.
    return candidate && !candidate->IsDestroyRequested() && !candidate->GetObject().IsDestroyRequested();
}

template <typename T>
T& Singleton<T>::Instance()
{
    if (T* cached = s_Instance.Get(); IsLive(cached)) {
        return *cached;
    }
    engine::World* world = engine::World::Current();
    if (!world) {
        throw std::logic_error("Singleton: no world is running");
    }
    std::vector<T*> found = world->FindObjectsOfType<T>();
    std::erase_if(found, [](T* c) { return !IsLive(c); });
    const std::string name = ShortTypeName();
    if (found.size() == 1) {
        s_Instance = found.front();
        found.front()->GetObject().SetName(name);
        return *found.front();
    }
    if (found.size() > 1) {
        spdlog::error("Class {} exists multiple times in violation of singleton pattern. Destroying all copies", name);
        for (T* copy : found) {
            world->Destroy(copy->GetObject());
        }
    }
    engine::SceneObject& object = world->CreateObject(name);
    s_Instance = object.AddComponent<T>();
    world->DontDestroyOnLoad(object);
    return *s_Instance.Get();
}

template <typename T>
void Singleton<T>::Awake()
{
    T* self = static_cast<T*>(this);
    if (T* current = s_Instance.Get(); current && current != self && IsLive(current)) {
        spdlog::info("{}: an instance exists already; removing the new \"{}\"", ShortTypeName(), GetObject().Name());
        GetWorld().Destroy(GetObject());
        return;
    }
    s_Instance = self;
    AwakeInstance();
}

template <typename T>
void Singleton<T>::OnDestroy()
{
    if (s_Instance.Get() == static_cast<T*>(this)) {
        s_Instance.Reset();
    }
}
