// The world's physics: every enabled collider of an active object is in its PhysicsWorld.
// Once a frame, after Update (World.h gives the order), Step syncs the colliders' poses and
// layers, finds the touching pairs and sends the trigger hooks:
//
//   - exits first, then enters, each in pair order: by when the pair's colliders came into
//     the physics (the earlier one's arrival, then the later one's), so a level meets its
//     contacts in the same order however its object ids and pooled slots were handed out;
//   - OnTriggerEnter(other) / OnTriggerExit(other) go to every component of both objects
//     (first the object whose collider came in first), enabled or not; an enter skips components whose
//     destruction was asked for, an exit reaches them (a belt being unloaded still hears
//     the runner leave);
//   - an enter is sent to a side only while both colliders are still in the physics and
//     neither object is about to be destroyed: a bullet released by the first gate it hits
//     reaches no second gate in the same step;
//   - when a collider leaves the physics (disabled, object deactivated or destroyed), its
//     entered pairs end: outside the trigger hooks their exits are sent at once, while both
//     colliders still exist; from inside a trigger hook they are sent as soon as that hook
//     returns. An object whose destruction was asked for leaves at the next Step at the
//     latest (or at the end of the frame).
//
// Each side of a pair hears one exit for each enter it heard; tearing a world down sends the
// last exits too, so a hook must not outlive what it writes to. Ray casts see the poses of
// the last Step (or of the last SyncTransforms).
#pragma once

#include "engine/physics/EnteredPairs.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Transform;
class World;

// The nearest collider a ray met, for the game; Collider reads as absent once destroyed.
struct RaycastHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    Ref<engine::Collider> Collider;
};

class PhysicsSystem final : public FrameSystem {
public:
    PhysicsSystem();
    // The physics of `world`, installed in the trigger-contact phase on first use.
    static PhysicsSystem& Of(World& world);
    // Adds the physics to a world that has none yet (what the engine calls for a new world).
    static void Install(World& world) { (void)Of(world); }
    // Makes "BoxCollider" and "SphereCollider" known to templates and clones (idempotent).
    static void RegisterComponents();

    // Once a frame, in the trigger-contact phase: sync, step and send the trigger hooks.
    void Step(World& world) override;
    // Pushes the colliders' current poses into the physics, for ray casts in mid-frame.
    void SyncTransforms();

    // The nearest enabled collider on a layer of `mask` within `maxDistance` along the ray.
    [[nodiscard]] std::optional<RaycastHit> RayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, LayerMask mask = LayerMask::Everything()) const;

    // Called by colliders as they are enabled, disabled and changed.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Reshape(Collider& collider);

    // Colliders now in the physics.
    [[nodiscard]] std::size_t ColliderCount() const { return m_Registered.size() - m_FreePlaces.size(); }
    // How many pairs had their enter sent and not yet their exit.
    [[nodiscard]] std::size_t EnteredPairCount() const { return m_Delivered.Size(); }
    [[nodiscard]] const PhysicsWorld& Physics() const { return m_Physics; }

    // The user id that stands for a collider in the physics world.
    [[nodiscard]] static std::uint64_t UserIdOf(const Collider& collider);

private:
    enum class Contact { Enter, Exit };
    using Entered = EnteredPairs::Entry;

    // A collider in the physics and what of its object the physics has seen, so that the
    // frame's sync passes on only what changed. A place left empty has no collider.
    struct Registered {
        engine::Collider* Collider = nullptr;         // unregistered by its OnDisable, before it goes
        const engine::Transform* Transform = nullptr;  // its object's
        std::uint32_t PoseVersion = 0;                // of the transform when its pose was last passed on
        int Layer = 0;                                // of its object when last looked at
    };

    [[nodiscard]] static Collider* ColliderOf(std::uint64_t userId);
    void Sync(Registered& registered);
    void CloseEmptyPlaces();
    void LeaveDestroyed(const World& world);
    void QueueStepExits();
    void SendEnter(const ContactPair& pair);
    [[nodiscard]] bool CanEnter(const ContactPair& pair) const;
    [[nodiscard]] bool MarkEntered(const ContactPair& pair, bool sideA);
    void FlushExits();
    void SendExit(const Entered& entered);
    static void Notify(std::uint64_t self, std::uint64_t other, Contact contact);

    PhysicsWorld m_Physics;
    // Colliders in the physics. A collider that leaves leaves its place empty, and the next
    // one to come takes the place last emptied: a pooled bullet switched off and on again
    // stays where it was, so the frame's sync keeps walking the objects in the order they
    // lie in memory.
    std::vector<Registered> m_Registered;
    std::vector<std::size_t> m_FreePlaces;  // empty places in m_Registered, the last emptied at the back
    EnteredPairs m_Delivered;
    std::vector<ContactPair> m_EnterWork;  // this Step's enters, copied before sending
    std::vector<Entered> m_PendingExits;   // ended pairs whose exits are still to be sent
    std::vector<std::pair<std::uint64_t, ObjectId>> m_LeaveWork;  // leaving: arrival in the physics, id
    bool m_Sending = false;                // inside the trigger hooks
};

}  // namespace engine
