// The world's physics: registration of colliders, the per-frame sync and step, and the
// sending of trigger hooks (the rules are listed in PhysicsSystem.h).
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

bool IsLeaving(const Collider& collider)
{
    return collider.IsDestroyRequested() || collider.GetObject().IsDestroyRequested();
}

ColliderPose PoseOf(const Transform& transform)
{
    return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem()
{
    // A crowded run's contacts fit from the start, so a new peak rarely allocates mid-run.
    constexpr std::size_t k_ReservedContacts = 2048;
    m_EnterWork.reserve(k_ReservedContacts);
    m_PendingExits.reserve(k_ReservedContacts);
    m_LeaveWork.reserve(k_ReservedContacts);
}

PhysicsSystem& PhysicsSystem::Of(World& world)
{
    if (PhysicsSystem* system = world.GetSystem<PhysicsSystem>()) {
        return *system;
    }
    return world.AddSystem(FramePhase::TriggerContacts, std::make_unique<PhysicsSystem>());
}

void PhysicsSystem::RegisterComponents()
{
    ComponentRegistry::Instance().Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Instance().Register<SphereCollider>("SphereCollider");
}

std::uint64_t PhysicsSystem::UserIdOf(const Collider& collider)
{
    const ObjectId id = collider.Id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

Collider* PhysicsSystem::ColliderOf(std::uint64_t userId)
{
    const ObjectId id{static_cast<std::uint32_t>(userId >> 32), static_cast<std::uint32_t>(userId)};
    return static_cast<Collider*>(Object::Resolve(id));
}

// ---------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------

void PhysicsSystem::Register(Collider& collider)
{
    if (!collider.m_PhysicsId.IsNull()) {
        return;
    }
    const Transform& transform = collider.GetTransform();
    collider.m_PhysicsId = m_Physics.Add(collider.Describe(), PoseOf(transform));
    const Registered registered{&collider, &transform, transform.PoseVersion(), collider.GetObject().Layer()};
    if (m_FreePlaces.empty()) {
        collider.m_RegistryIndex = m_Registered.size();
        m_Registered.push_back(registered);
    } else {
        collider.m_RegistryIndex = m_FreePlaces.back();
        m_FreePlaces.pop_back();
        m_Registered[collider.m_RegistryIndex] = registered;
    }
}

void PhysicsSystem::Unregister(Collider& collider)
{
    const ColliderId id = collider.m_PhysicsId;
    if (id.IsNull()) {
        return;
    }
    collider.m_PhysicsId = {};
    m_Registered[collider.m_RegistryIndex] = Registered{};
    m_FreePlaces.push_back(collider.m_RegistryIndex);
    m_Physics.Remove(id);

    m_Delivered.TakeAllOf(id, m_PendingExits);
    // Outside the hooks the exits go now, while both colliders surely exist; inside a hook
    // they wait until it has returned, so that no hook is interrupted by another.
    if (!m_Sending) {
        FlushExits();
    }
}

void PhysicsSystem::Reshape(Collider& collider)
{
    if (collider.m_PhysicsId.IsNull()) {
        return;
    }
    m_Physics.SetDesc(collider.m_PhysicsId, collider.Describe());
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void PhysicsSystem::Step(World& world)
{
    CloseEmptyPlaces();
    LeaveDestroyed(world);
    SyncTransforms();
    m_Physics.Step();
    QueueStepExits();
    FlushExits();
    m_EnterWork.assign(m_Physics.Entered().begin(), m_Physics.Entered().end());
    for (const ContactPair& pair : m_EnterWork) {
        SendEnter(pair);
        FlushExits();
    }
}

void PhysicsSystem::SyncTransforms()
{
    for (Registered& registered : m_Registered) {
        if (registered.Collider != nullptr) {
            Sync(registered);
        }
    }
}

// When most places stand empty (a level's objects destroyed), the rest close up, in order.
void PhysicsSystem::CloseEmptyPlaces()
{
    constexpr std::size_t k_FewPlaces = 64;
    if (m_FreePlaces.size() <= k_FewPlaces || m_FreePlaces.size() * 2 <= m_Registered.size()) {
        return;
    }
    std::erase_if(m_Registered, [](const Registered& registered) { return registered.Collider == nullptr; });
    for (std::size_t place = 0; place < m_Registered.size(); ++place) {
        m_Registered[place].Collider->m_RegistryIndex = place;
    }
    m_FreePlaces.clear();
}

// Only what changed since the last sync is passed on: most colliders of a level (gates,
// coins, walls) stand still, and their objects' poses are neither read nor compared.
void PhysicsSystem::Sync(Registered& registered)
{
    Collider& collider = *registered.Collider;
    const Transform& transform = *registered.Transform;
    if (transform.PoseVersion() != registered.PoseVersion) {
        registered.PoseVersion = transform.PoseVersion();
        m_Physics.SetPose(collider.m_PhysicsId, PoseOf(transform));
    }
    // A layer changed on the object reaches the physics here.
    const int layer = transform.Owner().Layer();
    if (layer != registered.Layer) {
        registered.Layer = layer;
        const ColliderDesc* desc = m_Physics.FindDesc(collider.m_PhysicsId);
        if (desc != nullptr && desc->Layer != layer && LayerMask::IsValidLayer(layer)) {
            m_Physics.SetDesc(collider.m_PhysicsId, collider.Describe());
        }
    }
}

// Colliders whose destruction was asked for take no part in this Step; their exits go now,
// in the order the colliders came into the physics. Only what the world is about to destroy
// is looked at, so a frame without destruction costs nothing here.
void PhysicsSystem::LeaveDestroyed(const World& world)
{
    m_LeaveWork.clear();
    const auto consider = [this](const Component& component) {
        const auto* collider = dynamic_cast<const Collider*>(&component);
        if (collider != nullptr && !collider->m_PhysicsId.IsNull() && IsLeaving(*collider)) {
            m_LeaveWork.emplace_back(m_Physics.ArrivalOf(collider->m_PhysicsId), collider->Id());
        }
    };
    for (ObjectId id : world.DestroyRequests()) {
        Object* requested = Object::Resolve(id);
        if (auto* object = dynamic_cast<SceneObject*>(requested)) {
            object->ForEachInTree([&consider](const SceneObject& inTree) {
                for (const auto& component : inTree.Components()) {
                    consider(*component);
                }
            });
        } else if (const auto* component = dynamic_cast<const Component*>(requested)) {
            consider(*component);
        }
    }
    // An arrival stands for one collider; it is met twice when it and its object were both asked for.
    const auto sameCollider = [](const auto& x, const auto& y) { return x.first == y.first; };
    std::sort(m_LeaveWork.begin(), m_LeaveWork.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    m_LeaveWork.erase(std::unique(m_LeaveWork.begin(), m_LeaveWork.end(), sameCollider), m_LeaveWork.end());
    for (const auto& [arrival, id] : m_LeaveWork) {
        if (auto* collider = static_cast<Collider*>(Object::Resolve(id))) {
            Unregister(*collider);
        }
    }
}

// Pairs that stopped touching; one whose enter was never sent ends silently.
void PhysicsSystem::QueueStepExits()
{
    for (const ContactPair& pair : m_Physics.Exited()) {
        m_Delivered.Take(pair, m_PendingExits);
    }
}

void PhysicsSystem::SendEnter(const ContactPair& pair)
{
    if (!CanEnter(pair)) {
        return;
    }
    m_Delivered.Add(pair);
    m_Sending = true;
    if (MarkEntered(pair, true)) {
        Notify(pair.UserA, pair.UserB, Contact::Enter);
    }
    // The first side's hooks may have ended the pair (a bullet released on its first hit).
    if (MarkEntered(pair, false)) {
        Notify(pair.UserB, pair.UserA, Contact::Enter);
    }
    m_Sending = false;
}

// Both colliders must still be the ones the pair was found for, and staying.
bool PhysicsSystem::CanEnter(const ContactPair& pair) const
{
    if (!m_Physics.Contains(pair.A) || !m_Physics.Contains(pair.B)) {
        return false;
    }
    const Collider* a = ColliderOf(pair.UserA);
    const Collider* b = ColliderOf(pair.UserB);
    return a != nullptr && b != nullptr && !IsLeaving(*a) && !IsLeaving(*b);
}

// Notes that one side hears the enter, if the pair still stands.
bool PhysicsSystem::MarkEntered(const ContactPair& pair, bool sideA)
{
    Entered* entered = m_Delivered.Find(pair);
    if (entered == nullptr || !CanEnter(pair)) {
        return false;
    }
    (sideA ? entered->ToA : entered->ToB) = true;
    return true;
}

void PhysicsSystem::FlushExits()
{
    const bool wasSending = m_Sending;
    m_Sending = true;
    // By index: the exits' hooks may end more pairs, which queue up behind.
    for (std::size_t i = 0; i < m_PendingExits.size(); ++i) {
        const Entered entered = m_PendingExits[i];
        SendExit(entered);
    }
    m_PendingExits.clear();
    m_Sending = wasSending;
}

void PhysicsSystem::SendExit(const Entered& entered)
{
    if (entered.ToA) {
        Notify(entered.Pair.UserA, entered.Pair.UserB, Contact::Exit);
    }
    if (entered.ToB) {
        Notify(entered.Pair.UserB, entered.Pair.UserA, Contact::Exit);
    }
}

// ---------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------

void PhysicsSystem::Notify(std::uint64_t self, std::uint64_t other, Contact contact)
{
    // By index, with both colliders looked up each time: a hook may add components or
    // change the world.
    for (std::size_t i = 0;; ++i) {
        Collider* selfCollider = ColliderOf(self);
        Collider* otherCollider = ColliderOf(other);
        if (selfCollider == nullptr || otherCollider == nullptr) {
            return;
        }
        const SceneObject& object = selfCollider->GetObject();
        if (i >= object.Components().size()) {
            return;
        }
        Component& component = *object.Components()[i];
        if (contact == Contact::Enter) {
            if (!component.IsDestroyRequested()) {
                component.OnTriggerEnter(*otherCollider);
            }
        } else {
            component.OnTriggerExit(*otherCollider);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Ray casts
// ---------------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsSystem::RayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask) const
{
    const std::optional<RayHit> hit = m_Physics.RayCast(origin, direction, maxDistance, mask);
    if (!hit) {
        return std::nullopt;
    }
    return RaycastHit{hit->Point, hit->Normal, hit->Distance, Ref<Collider>(ColliderOf(hit->UserId))};
}

}  // namespace engine
