// The World owns every scene, scene object and engine system and advances them one frame at
// a time. The order of a frame (tests and the game rely on it):
//
//   1. clock: time += dt, frame count + 1
//   2. input systems (the pointer of this frame)
//   3. Start of every component enabled since the last frame and not yet started
//   4. Update of every active and enabled component, in creation order
//   5. trigger contacts (physics: poses synced, enter/exit sent to both sides)
//   6. tweens
//   7. delayed calls, then multi-frame tasks
//   8. LateUpdate of every active and enabled component (camera rigs), in creation order
//   9. end-of-frame destruction: OnDisable, OnDestroy, then the objects are freed
//
// Only components that override Update (or LateUpdate) are walked for it each frame: the
// world keeps one dense list per walk, and a component whose hook turns out to be the empty
// default leaves that list, so renderers, colliders and other passive parts cost nothing per
// frame. Components that leave a walk (destroyed, or found passive) leave a hole that is
// closed once, at the end of the frame, so the order of the others never changes.
//
// Rendering happens outside Tick, only when a window exists.
#pragma once

#include "engine/core/Random.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ServiceRegistry.h"
#include "engine/time/TaskRunner.h"
#include "engine/time/Timers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Content;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world most recently created and still alive: only for the few places with no
    // object at hand (a single instance found or made by type).
    [[nodiscard]] static World* Current();

    // What every new world runs as it is made, to add the systems of the layers above the
    // scene (input, physics, tweens, UI); none by default. Set once at start-up.
    using SystemsInstaller = void (*)(World&);
    static void SetSystemsInstaller(SystemsInstaller installer);

    // Advances one frame of `dt` seconds of game time (see the order above).
    void Tick(float dt);

    [[nodiscard]] float Time() const { return m_Time; }
    [[nodiscard]] float DeltaTime() const { return m_DeltaTime; }
    [[nodiscard]] std::uint64_t FrameCount() const { return m_FrameCount; }
    [[nodiscard]] int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { m_TargetFrameRate = framesPerSecond; }

    // --- objects ---
    // A new active root object in the active scene, or a child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Asks for destruction at the end of this frame; children go with their parent.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // The objects and components whose destruction was asked for and is still to come, in
    // the order asked (an object stands for its subtree).
    [[nodiscard]] const std::vector<ObjectId>& DestroyRequests() const { return m_DestroyQueue; }
    // Frees an object at once, running OnDisable and OnDestroy. Only for content that failed
    // to build and for tools; never while the frame walks the objects.
    void DestroyImmediate(SceneObject& object) { TearDown(object); }
    // Every component of type T in the loaded scenes, including ones whose destruction was
    // asked for this frame; inactive ones only with includeInactive.
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Calls fn(T&) for the same components in the same order, with no list (see
    // SceneObject::ForEachComponentInChildren).
    template <typename T, typename Fn>
    void ForEachObjectOfType(Fn&& fn, bool includeInactive = false) const;
    // The first root object of that name in any loaded scene.
    [[nodiscard]] SceneObject* FindRoot(std::string_view name) const;

    // --- scenes ---
    [[nodiscard]] Scene& ActiveScene() const { return *m_ActiveScene; }
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_Scenes; }
    Scene& CreateScene(std::string name);
    void SetActiveScene(Scene& scene);
    // Destroys the scene's objects at the end of the frame and removes the scene then.
    void UnloadScene(Scene& scene);
    // Moves the object's root into the persistent scene, which is never unloaded.
    void DontDestroyOnLoad(SceneObject& object);
    [[nodiscard]] Scene& PersistentScene() const { return *m_PersistentScene; }

    // --- services ---
    [[nodiscard]] Random& GetRandom() { return m_Random; }
    [[nodiscard]] Timers& GetTimers() { return m_Timers; }
    [[nodiscard]] TaskRunner& GetTasks() { return m_Tasks; }
    // Templates and configuration assets; must be set before anything is instantiated by name.
    void SetContent(std::shared_ptr<Content> content) { m_Content = std::move(content); }
    [[nodiscard]] Content& GetContent() const;
    [[nodiscard]] bool HasContent() const { return m_Content != nullptr; }
    // What this world owns besides its objects: haptics, the SDK stand-in, sprites, the data
    // folder, the save settings (world.Services().Get<Haptics>()).
    [[nodiscard]] ServiceRegistry& Services() { return m_Services; }

    // --- systems ---
    template <typename T>
    T& AddSystem(FramePhase phase, std::unique_ptr<T> system);
    template <typename T>
    [[nodiscard]] T* GetSystem() const;

private:
    friend class SceneObject;
    friend class Component;

    struct SystemEntry {
        FramePhase phase;
        std::unique_ptr<FrameSystem> system;
    };

    // The per-frame walks over components, each in creation order.
    enum class Walk : std::uint8_t { Update, LateUpdate };
    struct WalkList {
        std::vector<Component*> Components;  // null where one left during this frame
        bool HasHoles = false;
    };

    // Called by scene objects as components come and go.
    void RegisterBehaviour(Component& component);
    void NotifyEnabled(Component& component);
    // Called by the empty default of a walked hook: the component leaves that walk for good.
    void StopWalking(Component& component, Walk walk);
    void LeaveWalks(Component& component);
    [[nodiscard]] WalkList& ListOf(Walk walk);
    [[nodiscard]] static std::uint32_t& IndexIn(Component& component, Walk walk);

    void RunSystems(FramePhase phase);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroyed();
    void TearDown(SceneObject& object);
    void TearDown(Component& component);
    void CompactWalk(Walk walk);
    template <typename T>
    static void Collect(const SceneObject& object, bool includeInactive, std::vector<T*>& out);

    float m_Time = 0.0f;
    float m_DeltaTime = 0.0f;
    std::uint64_t m_FrameCount = 0;
    int m_TargetFrameRate = 60;

    std::vector<std::unique_ptr<Scene>> m_Scenes;
    Scene* m_ActiveScene = nullptr;
    Scene* m_PersistentScene = nullptr;

    WalkList m_UpdateWalk;
    WalkList m_LateUpdateWalk;
    std::vector<ObjectId> m_PendingStart;
    std::vector<ObjectId> m_PendingStartSwap;
    std::vector<ObjectId> m_DestroyQueue;
    std::vector<ObjectId> m_DestroyWork;

    Random m_Random;
    Timers m_Timers;
    TaskRunner m_Tasks;
    std::shared_ptr<Content> m_Content;
    std::vector<SystemEntry> m_Systems;
    ServiceRegistry m_Services{*this};
};

// --- template members ---

template <typename T>
void World::Collect(const SceneObject& object, bool includeInactive, std::vector<T*>& out)
{
    object.GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T, typename Fn>
void World::ForEachObjectOfType(Fn&& fn, bool includeInactive) const
{
    for (const auto& scene : m_Scenes) {
        if (!scene->IsLoaded()) {
            continue;
        }
        for (const auto& root : scene->Roots()) {
            root->ForEachComponentInChildren<T>(fn, includeInactive);
        }
    }
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> found;
    for (const auto& scene : m_Scenes) {
        if (!scene->IsLoaded()) {
            continue;
        }
        for (const auto& root : scene->Roots()) {
            Collect<T>(*root, includeInactive, found);
        }
    }
    return found;
}

template <typename T>
T& World::AddSystem(FramePhase phase, std::unique_ptr<T> system)
{
    T& ref = *system;
    m_Systems.push_back({phase, std::move(system)});
    return ref;
}

template <typename T>
T* World::GetSystem() const
{
    for (const auto& entry : m_Systems) {
        if (auto* typed = dynamic_cast<T*>(entry.system.get())) {
            return typed;
        }
    }
    return nullptr;
}

}  // namespace engine
