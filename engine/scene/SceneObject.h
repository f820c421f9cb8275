// A scene object: name, tag, layer, active flag, one transform, the components and the child
// objects it owns. Create, clone and destroy scene objects through the World.
#pragma once

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/PoolAllocator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
public:
    // The lists an object owns; their storage comes from the block pool like the objects'.
    using ChildList = std::vector<std::unique_ptr<SceneObject>, PoolAllocator<std::unique_ptr<SceneObject>>>;
    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    // Scene objects live in the block pool.
    [[nodiscard]] static void* operator new(std::size_t bytes) { return BlockPool::Shared().Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { BlockPool::Shared().Free(block, bytes); }

    [[nodiscard]] World& GetWorld() const { return m_World; }
    [[nodiscard]] Scene* GetScene() const;

    [[nodiscard]] const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    [[nodiscard]] int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    [[nodiscard]] bool ActiveSelf() const { return m_ActiveSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    // Enables or disables this object and so its subtree; hooks run before this returns.
    void SetActive(bool active);

    [[nodiscard]] Transform& GetTransform() { return m_Transform; }
    [[nodiscard]] const Transform& GetTransform() const { return m_Transform; }

    // --- hierarchy ---
    [[nodiscard]] SceneObject* Parent() const { return m_Parent; }
    [[nodiscard]] const ChildList& Children() const { return m_Children; }
    [[nodiscard]] SceneObject* Child(std::size_t index) const;
    // The descendant at a path of child names ("Body/Muzzle"); "" is this object itself.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    // Moves this object under `parent` (nullptr: to the root of its scene). With
    // keepWorldPose the world pose stays as it was; otherwise the local pose stays.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    [[nodiscard]] bool IsDescendantOf(const SceneObject& ancestor) const;
    // Calls fn(object) for this object and every descendant, parents before children.
    template <typename Fn>
    void ForEachInTree(Fn&& fn);

    // --- components ---
    // Adds a new component; on an active object Awake and OnEnable run before this returns.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    // Adopts a component built elsewhere (templates, clones) without running its hooks.
    Component& AttachComponent(std::unique_ptr<Component> component);
    [[nodiscard]] const ComponentList& Components() const { return m_Components; }
    template <typename T>
    [[nodiscard]] T* GetComponent() const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    // Searches this object then its descendants depth-first.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Calls fn(T&) for the same components in the same order, with no list: for a frame that
    // must not allocate. fn must not add or remove objects or components.
    template <typename T, typename Fn>
    void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const;

private:
    friend class World;
    friend class Scene;

    void RunActivation();    // Awake + OnEnable for the subtree where it became active
    void RunDeactivation();  // OnDisable for the subtree where it became inactive
    std::unique_ptr<SceneObject> DetachFromParent();
    void RemoveComponent(Component& component);

    World& m_World;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    Transform m_Transform{*this};
    SceneObject* m_Parent = nullptr;
    Scene* m_Scene = nullptr;  // the scene of a root object; children ask their root
    ComponentList m_Components;
    ChildList m_Children;
};

// --- template members ---

template <typename Fn>
void SceneObject::ForEachInTree(Fn&& fn)
{
    fn(*this);
    for (std::size_t i = 0; i < m_Children.size(); ++i) {
        m_Children[i]->ForEachInTree(fn);
    }
}

template <typename T, typename... Args>
T& SceneObject::AddComponent(Args&&... args)
{
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    if (ActiveInHierarchy()) {
        RunActivation();
    }
    return ref;
}

template <typename T>
T* SceneObject::GetComponent() const
{
    for (const auto& component : m_Components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->m_Destroyed) {
            return typed;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> result;
    for (const auto& component : m_Components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->m_Destroyed) {
            result.push_back(typed);
        }
    }
    return result;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : m_Children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T, typename Fn>
void SceneObject::ForEachComponentInChildren(Fn&& fn, bool includeInactive) const
{
    if (!includeInactive && !ActiveInHierarchy()) {
        return;
    }
    for (const auto& component : m_Components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->m_Destroyed) {
            fn(*typed);
        }
    }
    for (const auto& child : m_Children) {
        child->ForEachComponentInChildren<T>(fn, includeInactive);
    }
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !ActiveInHierarchy()) {
        return;
    }
    for (const auto& component : m_Components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->m_Destroyed) {
            out.push_back(typed);
        }
    }
    for (const auto& child : m_Children) {
        child->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <typename T>
T* Component::GetComponent() const
{
    return m_Owner->GetComponent<T>();
}

}  // namespace engine
