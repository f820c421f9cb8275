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

struct PairOrder {
    bool operator()(const auto& x, const ContactPair& y) const { return x.Pair < y; }
    bool operator()(const ContactPair& x, const auto& y) const { return x < y.Pair; }
};
constexpr PairOrder ByPair;

bool Involves(const ContactPair& pair, ColliderId id)
{
    return pair.A == id || pair.B == id;
}

bool IsLeaving(const Collider& collider)
{
    return collider.IsDestroyRequested() || collider.GetObject().IsDestroyRequested();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem()
{
    // A crowded run's contacts fit from the start, so a new peak rarely allocates mid-run.
    constexpr std::size_t k_ReservedContacts = 2048;
    m_Delivered.reserve(k_ReservedContacts);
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
    collider.m_PhysicsId =
        m_Physics.Add(collider.Describe(), {transform.Position(), transform.Rotation(), transform.LossyScale()});
    collider.m_RegistryIndex = m_Registered.size();
    m_Registered.push_back(collider.Id());
}

void PhysicsSystem::Unregister(Collider& collider)
{
    const ColliderId id = collider.m_PhysicsId;
    if (id.IsNull()) {
        return;
    }
    collider.m_PhysicsId = {};
    const std::size_t index = collider.m_RegistryIndex;
    m_Registered[index] = m_Registered.back();
    m_Registered.pop_back();
    if (index < m_Registered.size()) {
        if (auto* moved = static_cast<Collider*>(Object::Resolve(m_Registered[index]))) {
            moved->m_RegistryIndex = index;
        }
    }
    m_Physics.Remove(id);

    for (const Entered& entered : m_Delivered) {
        if (Involves(entered.Pair, id)) {
            m_PendingExits.push_back(entered);
        }
    }
    std::erase_if(m_Delivered, [id](const Entered& entered) { return Involves(entered.Pair, id); });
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
    (void)world;
    LeaveDestroyed();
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
    for (ObjectId id : m_Registered) {
        if (auto* collider = static_cast<Collider*>(Object::Resolve(id))) {
            Sync(*collider);
        }
    }
}

void PhysicsSystem::Sync(Collider& collider)
{
    const Transform& transform = collider.GetTransform();
    m_Physics.SetPose(collider.m_PhysicsId, {transform.Position(), transform.Rotation(), transform.LossyScale()});
    // A layer changed on the object reaches the physics here.
    const int layer = collider.GetObject().Layer();
    const ColliderDesc* desc = m_Physics.FindDesc(collider.m_PhysicsId);
    if (desc != nullptr && desc->Layer != layer && LayerMask::IsValidLayer(layer)) {
        m_Physics.SetDesc(collider.m_PhysicsId, collider.Describe());
    }
}

// Colliders whose destruction was asked for take no part in this Step; their exits go now.
void PhysicsSystem::LeaveDestroyed()
{
    m_LeaveWork.clear();
    for (ObjectId id : m_Registered) {
        const auto* collider = static_cast<const Collider*>(Object::Resolve(id));
        if (collider != nullptr && IsLeaving(*collider)) {
            m_LeaveWork.push_back(id);
        }
    }
    for (ObjectId id : m_LeaveWork) {
        if (auto* collider = static_cast<Collider*>(Object::Resolve(id))) {
            Unregister(*collider);
        }
    }
}

// Pairs that stopped touching; one whose enter was never sent ends silently.
void PhysicsSystem::QueueStepExits()
{
    for (const ContactPair& pair : m_Physics.Exited()) {
        const auto it = std::lower_bound(m_Delivered.begin(), m_Delivered.end(), pair, ByPair);
        if (it != m_Delivered.end() && it->Pair == pair) {
            m_PendingExits.push_back(*it);
            m_Delivered.erase(it);
        }
    }
}

void PhysicsSystem::SendEnter(const ContactPair& pair)
{
    if (!CanEnter(pair)) {
        return;
    }
    m_Delivered.insert(std::upper_bound(m_Delivered.begin(), m_Delivered.end(), pair, ByPair), Entered{pair});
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
    const auto it = std::lower_bound(m_Delivered.begin(), m_Delivered.end(), pair, ByPair);
    if (it == m_Delivered.end() || !(it->Pair == pair) || !CanEnter(pair)) {
        return false;
    }
    (sideA ? it->ToA : it->ToB) = true;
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
