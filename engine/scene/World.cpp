/*
 * Owns the scenes and runs the frame, with Tick as its fixed order: clocks, input, pending Starts,
 * Update, contacts, tweens, timers, tasks, LateUpdate, then destruction. Destroy only marks and
 * queues, so an object stays in memory until FlushDestroyed tears it down. Components sit in two
 * walk lists as raw pointers and store their own index in each; leaving a list makes a hole that
 * is squeezed out after the flush. Pending starts and the destroy queue hold ids instead, resolved
 * when used.
 */
#include "engine/scene/World.h"

#include "engine/scene/Content.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
World* s_Current = nullptr;
World* s_Previous = nullptr;  // restored when a nested world (a test's) goes away
World::SystemsInstaller s_Installer = nullptr;
}  // namespace

World::World()
{
    s_Previous = s_Current;
    s_Current = this;
    m_Scenes.push_back(std::make_unique<Scene>(*this, "Main"));
    m_ActiveScene = m_Scenes.back().get();
    m_Scenes.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad"));
    m_PersistentScene = m_Scenes.back().get();
    if (s_Installer) {
        s_Installer(*this);
    }
}

World::~World()
{
    // Objects first, so their OnDisable and OnDestroy can still reach the systems.
    for (auto& scene : m_Scenes) {
        while (!scene->m_Roots.empty()) {
            TearDown(*scene->m_Roots.back());
        }
    }
    if (s_Current == this) {
        s_Current = s_Previous;
    }
}

World* World::Current()
{
    return s_Current;
}

void World::SetSystemsInstaller(SystemsInstaller installer)
{
    s_Installer = installer;
}

Content& World::GetContent() const
{
    if (!m_Content) {
        throw std::logic_error("World: no content folder was set before instantiating by name");
    }
    return *m_Content;
}

// ---------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------

void World::Tick(float dt)
{
    // The clocks move before any hook runs, so the whole tick sees one time: from 2.0 with a dt of
    // 0.5, timers and tasks are both set and stepped at 2.5.
    m_DeltaTime = dt;
    m_Time += dt;
    ++m_FrameCount;
    m_Timers.SetNow(m_Time);
    m_Tasks.SetClock(m_Time, m_FrameCount);

    RunSystems(FramePhase::Input);
    // Ahead of the updates, so a component waiting here can get its Start and first Update in the
    // same tick; one enabled during Update waits for the next.
    RunStarts();
    RunUpdates();
    RunSystems(FramePhase::TriggerContacts);
    RunSystems(FramePhase::Tweens);
    m_Timers.Step(m_Time);
    m_Tasks.Step(m_Time, m_FrameCount);
    RunLateUpdates();
    FlushDestroyed();
}

void World::RunSystems(FramePhase phase)
{
    for (std::size_t i = 0; i < m_Systems.size(); ++i) {
        if (m_Systems[i].phase == phase) {
            m_Systems[i].system->Step(*this);
        }
    }
}

void World::RunStarts()
{
    m_PendingStartSwap.clear();
    // A Start may enable further components; they land in the emptied m_PendingStart for the next
    // tick, and the list being looped over does not change.
    std::swap(m_PendingStart, m_PendingStartSwap);
    for (ObjectId id : m_PendingStartSwap) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        // A component enabled twice before its Start can be queued twice; the first entry sets
        // m_Started and the second is skipped. One that is disabled by now is dropped and needs
        // another NotifyEnabled to be queued again.
        if (c && !c->m_Started && c->m_EnableNotified && !c->IsDestroyRequested()) {
            c->m_Started = true;
            c->Start();
        }
    }
}

void World::RunUpdates()
{
    // Components added during the walk wait for their Start, so the walk ends where the list
    // ended when it began. By index: a hook may add components, which grows the list.
    const std::size_t count = m_UpdateWalk.Components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_UpdateWalk.Components[i];
        if (c && c->m_Started && c->m_EnableNotified && !c->IsDestroyRequested()) {
            c->Update();
        }
    }
}

void World::RunLateUpdates()
{
    const std::size_t count = m_LateUpdateWalk.Components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_LateUpdateWalk.Components[i];
        if (c && c->m_Started && c->m_EnableNotified && !c->IsDestroyRequested()) {
            c->LateUpdate();
        }
    }
}

void World::RegisterBehaviour(Component& component)
{
    // Every component starts in both walks; the first call of an empty default takes it out.
    for (const Walk walk : {Walk::Update, Walk::LateUpdate}) {
        std::vector<Component*>& list = ListOf(walk).Components;
        IndexIn(component, walk) = static_cast<std::uint32_t>(list.size());
        list.push_back(&component);
    }
}

void World::StopWalking(Component& component, Walk walk)
{
    std::uint32_t& index = IndexIn(component, walk);
    if (index == Component::k_NotWalked) {
        return;
    }
    WalkList& list = ListOf(walk);
    // A hole rather than an erase, because a walk may be running and the other stored indices must
    // hold: dropping B from [A, B, C] leaves [A, null, C], with C still at 2.
    list.Components[index] = nullptr;
    list.HasHoles = true;
    index = Component::k_NotWalked;
}

void World::LeaveWalks(Component& component)
{
    StopWalking(component, Walk::Update);
    StopWalking(component, Walk::LateUpdate);
}

World::WalkList& World::ListOf(Walk walk)
{
    return walk == Walk::Update ? m_UpdateWalk : m_LateUpdateWalk;
}

std::uint32_t& World::IndexIn(Component& component, Walk walk)
{
    return walk == Walk::Update ? component.m_UpdateIndex : component.m_LateUpdateIndex;
}

void World::CompactWalk(Walk walk)
{
    WalkList& list = ListOf(walk);
    if (!list.HasHoles) {
        return;
    }
    // Components keep their registration order, but positions shift, so each index is written
    // again: [A, null, C] becomes [A, C] and C goes from 2 to 1. Must not run during a walk, which
    // counts on fixed positions.
    std::erase(list.Components, nullptr);
    for (std::size_t i = 0; i < list.Components.size(); ++i) {
        IndexIn(*list.Components[i], walk) = static_cast<std::uint32_t>(i);
    }
    list.HasHoles = false;
}

void World::NotifyEnabled(Component& component)
{
    if (!component.m_Started) {
        m_PendingStart.push_back(component.Id());
    }
}

// ---------------------------------------------------------------------------------------
// Objects and destruction
// ---------------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent)
{
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    m_ActiveScene->AdoptRoot(std::move(object));
    if (parent) {
        // The object is a root of the active scene first and moves from there; keeping its
        // untouched local pose puts it at the parent's own pose.
        ref.SetParent(parent, false);
    }
    return ref;
}

void World::Destroy(SceneObject& object)
{
    if (object.IsDestroyRequested()) {
        return;
    }
    // The whole subtree is marked at once, so its updates stop within this tick, but only the top
    // object is queued, since TearDown takes the descendants along.
    object.ForEachInTree([](SceneObject& o) {
        o.MarkDestroyRequested();
        for (const auto& c : o.Components()) {
            c->MarkDestroyRequested();
        }
    });
    m_DestroyQueue.push_back(object.Id());
}

void World::Destroy(Component& component)
{
    if (component.IsDestroyRequested()) {
        return;
    }
    component.MarkDestroyRequested();
    m_DestroyQueue.push_back(component.Id());
}

SceneObject* World::FindRoot(std::string_view name) const
{
    for (const auto& scene : m_Scenes) {
        if (scene->IsLoaded()) {
            if (SceneObject* found = scene->FindRoot(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

void World::FlushDestroyed()
{
    // OnDestroy may destroy more, so run until nothing is left.
    while (!m_DestroyQueue.empty()) {
        m_DestroyWork.clear();
        std::swap(m_DestroyQueue, m_DestroyWork);
        for (ObjectId id : m_DestroyWork) {
            Object* o = Object::Resolve(id);
            if (auto* so = dynamic_cast<SceneObject*>(o)) {
                TearDown(*so);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                TearDown(*c);
            }
        }
    }
    // An unloaded scene stays until its last root is gone; the active scene is kept in any case,
    // as m_ActiveScene points at it.
    std::erase_if(m_Scenes, [this](const std::unique_ptr<Scene>& s) {
        return !s->IsLoaded() && s->Roots().empty() && s.get() != m_ActiveScene;
    });
    CompactWalk(Walk::Update);
    CompactWalk(Walk::LateUpdate);
}

// The subtree's OnDisable hooks run before its first OnDestroy, and the subtree is freed only
// after both passes. Each flag changes ahead of its hook, so a component that is already disabled
// or destroyed does not get the same call again.
void World::TearDown(SceneObject& object)
{
    object.ForEachInTree([](SceneObject& o) {
        for (const auto& c : o.Components()) {
            if (c->m_EnableNotified) {
                c->m_EnableNotified = false;
                c->OnDisable();
            }
        }
    });
    object.ForEachInTree([](SceneObject& o) {
        for (std::size_t i = 0; i < o.Components().size(); ++i) {
            Component& c = *o.Components()[i];
            if (!c.m_Destroyed) {
                c.m_Destroyed = true;
                if (c.m_Awoken) {
                    c.OnDestroy();
                }
            }
        }
    });
    // Marks again for objects that come here without Destroy, as from the world's destructor. The
    // walks hold raw pointers, so they must let go before the subtree is freed.
    object.ForEachInTree([this](SceneObject& o) {
        o.MarkDestroyRequested();
        for (const auto& c : o.Components()) {
            LeaveWalks(*c);
        }
    });
    std::unique_ptr<SceneObject> owned = object.DetachFromParent();
    owned.reset();
}

void World::TearDown(Component& component)
{
    if (component.m_EnableNotified) {
        component.m_EnableNotified = false;
        component.OnDisable();
    }
    if (!component.m_Destroyed) {
        component.m_Destroyed = true;
        if (component.m_Awoken) {
            component.OnDestroy();
        }
    }
    LeaveWalks(component);
    component.GetObject().RemoveComponent(component);
}

// ---------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------

Scene* World::FindScene(std::string_view name) const
{
    for (const auto& scene : m_Scenes) {
        if (scene->IsLoaded() && scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene& World::CreateScene(std::string name)
{
    m_Scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
    return *m_Scenes.back();
}

void World::SetActiveScene(Scene& scene)
{
    if (&scene == m_PersistentScene || !scene.IsLoaded()) {
        spdlog::warn("World: scene \"{}\" cannot be the active scene", scene.Name());
        return;
    }
    m_ActiveScene = &scene;
}

void World::UnloadScene(Scene& scene)
{
    if (&scene == m_PersistentScene || !scene.IsLoaded()) {
        return;
    }
    // Cleared first, so FindScene, FindRoot and the search below pass over this scene while its
    // objects still wait for the flush.
    scene.m_Loaded = false;
    for (const auto& root : scene.Roots()) {
        Destroy(*root);
    }
    if (m_ActiveScene == &scene) {
        const auto next = std::find_if(m_Scenes.begin(), m_Scenes.end(), [this](const auto& s) {
            return s->IsLoaded() && s.get() != m_PersistentScene;
        });
        if (next != m_Scenes.end()) {
            m_ActiveScene = next->get();
        } else {
            // With just "Main" and the persistent scene, unloading "Main" finds no successor, so a
            // new "Main" is made and m_ActiveScene still has a loaded scene to point at.
            m_ActiveScene = &CreateScene("Main");
        }
    }
}

void World::DontDestroyOnLoad(SceneObject& object)
{
    // Scenes hold roots, so a child takes its whole tree along: for "Muzzle" under "Body", it is
    // "Body" that moves, with everything below it.
    SceneObject* root = &object;
    while (root->Parent()) {
        root = root->Parent();
    }
    Scene* scene = root->GetScene();
    if (scene == m_PersistentScene || !scene) {
        return;
    }
    m_PersistentScene->AdoptRoot(scene->ReleaseRoot(*root));
}

}  // namespace engine
