// Behaviour attached to a scene object. The world calls the hooks below; a component never
// calls its own hooks. Order within a frame is written down in World.h.
#pragma once

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace engine {

class Collider;
class SceneObject;
class Transform;
class World;
struct PointerEvent;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Components live in the block pool (a component of an over-aligned type on the heap).
    [[nodiscard]] static void* operator new(std::size_t bytes) { return BlockPool::Shared().Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { BlockPool::Shared().Free(block, bytes); }
    [[nodiscard]] static void* operator new(std::size_t bytes, std::align_val_t alignment)
    {
        return ::operator new(bytes, alignment);
    }
    static void operator delete(void* block, std::size_t bytes, std::align_val_t alignment) noexcept
    {
        ::operator delete(block, alignment);  // the unsized form: clang does not enable sized deallocation by default
    }
    [[nodiscard]] static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    [[nodiscard]] SceneObject& GetObject() const { return *m_Owner; }
    [[nodiscard]] Transform& GetTransform() const { return *m_Transform; }
    [[nodiscard]] World& GetWorld() const { return *m_World; }

    // The component's own switch; it runs only when also its object is active in the hierarchy.
    [[nodiscard]] bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const { return m_EnableNotified; }

    // A sibling component of type T, or nullptr (defined in SceneObject.h).
    template <typename T>
    [[nodiscard]] T* GetComponent() const;

    // --- hooks, called by the world ---
    // Once, when the object is first active in the hierarchy (at once for a new active object).
    virtual void Awake() {}
    // Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    // Once, before the first Update after the component was first enabled.
    virtual void Start() {}
    virtual void OnDisable() {}
    // At the end of the frame in which its object (or the component) was destroyed.
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnPointerDown(const PointerEvent& event) {}
    virtual void OnPointerUp(const PointerEvent& event) {}
    virtual void OnPointerClick(const PointerEvent& event) {}

private:
    friend class SceneObject;
    friend class World;

    // --- the hooks walked every frame, called by the world ---
    // Every frame. The empty defaults tell the world that the hook was not overridden, and
    // the world stops walking it for this component, so only components that do something
    // each frame cost anything each frame. They are private so that no override can call
    // them: an override calling the default would switch its own hook off.
    virtual void Update();
    // After tweens, timers and tasks: the place for camera rigs.
    virtual void LateUpdate();

    // Where a component stands in one of the world's per-frame walks.
    static constexpr std::uint32_t k_NotWalked = UINT32_MAX;

    SceneObject* m_Owner = nullptr;
    Transform* m_Transform = nullptr;  // the owner's, kept at hand for the per-frame hooks
    World* m_World = nullptr;          // the owner's
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableNotified = false;  // OnEnable ran and OnDisable has not since
    bool m_Destroyed = false;       // OnDestroy ran
    std::uint32_t m_UpdateIndex = k_NotWalked;      // place in the world's Update walk
    std::uint32_t m_LateUpdateIndex = k_NotWalked;  // place in the world's LateUpdate walk
};

}  // namespace engine

