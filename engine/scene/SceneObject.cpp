/*
 * Keeps the tree of scene objects and decides when component hooks run. A parent owns its children
 * and a scene owns its roots, so moving an object means taking its unique_ptr out of one list and
 * putting it into another; the pointers back up to parent and scene own nothing. An object is
 * active only when it and all its ancestors are switched on. SetActive and SetParent work out
 * whether that state flips and then run activation or deactivation over the subtree.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : m_World(world), m_Name(std::move(name)) {}

SceneObject::~SceneObject() = default;

// Only a root carries m_Scene: AdoptRoot sets it and ReleaseRoot clears it. A child climbs to its
// root, so a whole tree changes scene through one pointer.
Scene* SceneObject::GetScene() const
{
    const SceneObject* root = this;
    while (root->m_Parent) {
        root = root->m_Parent;
    }
    return root->m_Scene;
}

bool SceneObject::ActiveInHierarchy() const
{
    for (const SceneObject* o = this; o; o = o->m_Parent) {
        if (!o->m_ActiveSelf) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (m_ActiveSelf == active) {
        return;
    }
    // Under an inactive parent only the flag changes. The hooks run later, when the ancestors come
    // on and activation walks down to this object.
    const bool parentActive = !m_Parent || m_Parent->ActiveInHierarchy();
    m_ActiveSelf = active;
    if (!parentActive) {
        return;  // the subtree stays inactive either way
    }
    if (active) {
        RunActivation();
    } else {
        RunDeactivation();
    }
}

SceneObject* SceneObject::Child(std::size_t index) const
{
    return index < m_Children.size() ? m_Children[index].get() : nullptr;
}

// Empty and "." steps are skipped, so "./Body//Muzzle" finds the same object as "Body/Muzzle" and
// an empty path gives the object itself. The first child of a matching name is taken without
// trying later ones of the same name.
SceneObject* SceneObject::Find(std::string_view path) const
{
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        const auto it = std::find_if(current->m_Children.begin(), current->m_Children.end(),
                                     [&](const auto& child) { return child->Name() == name; });
        if (it == current->m_Children.end()) {
            return nullptr;
        }
        current = it->get();
    }
    return const_cast<SceneObject*>(current);
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const
{
    for (const SceneObject* o = m_Parent; o; o = o->m_Parent) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// Hands ownership to the caller: dropping the result destroys the object and its subtree. Gives
// nullptr when the object has neither a parent nor a scene.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent()
{
    if (m_Parent) {
        auto& siblings = m_Parent->m_Children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
        std::unique_ptr<SceneObject> owned = std::move(*it);
        siblings.erase(it);
        m_Parent = nullptr;
        return owned;
    }
    return m_Scene ? m_Scene->ReleaseRoot(*this) : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose)
{
    if (parent == m_Parent) {
        return;
    }
    // Such a move would close a loop in which the subtree owns itself and the walks up to the root
    // never end.
    if (parent == this || (parent && parent->IsDescendantOf(*this))) {
        spdlog::error("SetParent: \"{}\" cannot become a child of its own descendant \"{}\"", m_Name, parent->Name());
        return;
    }
    // Pose, active state and scene all depend on the old chain of parents, so they are read before
    // the object is detached.
    const glm::vec3 worldPosition = m_Transform.Position();
    const glm::quat worldRotation = m_Transform.Rotation();
    const glm::vec3 worldScale = m_Transform.LossyScale();
    const bool wasActive = ActiveInHierarchy();
    Scene* scene = GetScene();

    if (IsDestroyRequested()) {
        // Moved out of a tree that is going at the end of the frame: it goes on its own then
        // (should it stay in that tree, it is gone with it first and this entry finds nothing).
        m_World.m_DestroyQueue.push_back(Id());
    }
    // Until it is adopted again, this local pointer is the object's only owner. Without a new
    // parent it becomes a root of the scene it was in, or of the active scene if that one is
    // unloading.
    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (parent) {
        m_Parent = parent;
        parent->m_Children.push_back(std::move(self));
    } else {
        (scene && scene->IsLoaded() ? *scene : m_World.ActiveScene()).AdoptRoot(std::move(self));
    }
    m_Transform.MarkSubtreeDirty();  // the pose under the new parent is new even if this one was stale

    if (keepWorldPose) {
        m_Transform.SetPosition(worldPosition);
        m_Transform.SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->GetTransform().LossyScale() : glm::vec3(1.0f);
        glm::vec3 localScale = worldScale;
        for (int axis = 0; axis < 3; ++axis) {
            // World scale 2 under a parent scale of 4 gives a local scale of 0.5. An axis where
            // the parent's scale is 0 cannot be divided and keeps the world value.
            if (parentScale[axis] != 0.0f) {
                localScale[axis] = worldScale[axis] / parentScale[axis];
            }
        }
        m_Transform.SetLocalScale(localScale);
    }

    // Only a change of the effective state runs hooks; a move between two active parents runs
    // none.
    const bool nowActive = ActiveInHierarchy();
    if (nowActive && !wasActive) {
        RunActivation();
    } else if (!nowActive && wasActive) {
        RunDeactivation();
    }
}

void SceneObject::RemoveComponent(Component& component)
{
    std::erase_if(m_Components, [&](const auto& p) { return p.get() == &component; });
}

// The back pointers are set before the world is told, so they are valid once it knows the
// component. Awake is not run here but by RunActivation.
Component& SceneObject::AttachComponent(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    ref.m_Owner = this;
    ref.m_Transform = &m_Transform;
    ref.m_World = &m_World;
    m_Components.push_back(std::move(component));
    m_World.RegisterBehaviour(ref);
    return ref;
}

namespace {

// Pre-order walk of the active part of a subtree.
template <typename Fn>
void ForEachActive(SceneObject& object, Fn&& fn)
{
    if (!object.ActiveSelf()) {
        return;
    }
    fn(object);
    // Index loop: a hook may add children while we walk.
    for (std::size_t i = 0; i < object.Children().size(); ++i) {
        ForEachActive(*object.Children()[i], fn);
    }
}

}  // namespace

// Runs in two passes so that the components found by the first walk have had Awake before the
// second calls OnEnable; an OnEnable can rely on what its neighbours set up.
void SceneObject::RunActivation()
{
    ForEachActive(*this, [](SceneObject& o) {
        // Goes by index because an Awake may attach components, and a growing vector would
        // invalidate iterators.
        for (std::size_t i = 0; i < o.m_Components.size(); ++i) {
            Component& c = *o.m_Components[i];
            if (!c.m_Awoken && !c.m_Destroyed) {
                // Set before the call, so an activation started from inside Awake does not run it
                // a second time.
                c.m_Awoken = true;
                c.Awake();
            }
        }
    });
    ForEachActive(*this, [](SceneObject& o) {
        // The walk tests each object's own switch on the way down; this also catches an ancestor
        // switched off by a hook since then.
        if (!o.ActiveInHierarchy()) {
            return;  // an Awake switched it off again
        }
        for (std::size_t i = 0; i < o.m_Components.size(); ++i) {
            Component& c = *o.m_Components[i];
            if (c.m_Awoken && c.m_Enabled && !c.m_EnableNotified && !c.m_Destroyed) {
                c.m_EnableNotified = true;
                o.m_World.NotifyEnabled(c);
                c.OnEnable();
            }
        }
    });
}

void SceneObject::RunDeactivation()
{
    // The subtree is no longer active, so walk it whole and switch off what was on.
    struct Walk {
        static void Run(SceneObject& o)
        {
            for (std::size_t i = 0; i < o.m_Components.size(); ++i) {
                Component& c = *o.m_Components[i];
                // Pairs each OnDisable with an earlier OnEnable: components that were never
                // switched on are passed over. m_Awoken stays set, so the next activation runs
                // OnEnable again but not Awake.
                if (c.m_EnableNotified) {
                    c.m_EnableNotified = false;
                    c.OnDisable();
                }
            }
            for (std::size_t i = 0; i < o.m_Children.size(); ++i) {
                Run(*o.m_Children[i]);
            }
        }
    };
    Walk::Run(*this);
}

}  // namespace engine
