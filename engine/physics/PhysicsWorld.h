// Trigger contacts and ray casts over Bullet's collision library, knowing nothing of scene
// objects: a collider is a box or a sphere with a pose, a layer and an opaque user id. Each
// Step reports the pairs that began touching and the pairs that stopped touching since the
// previous Step. Bullet stays behind this header.
#pragma once

#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/LayerMask.h"

#include <glm/glm.hpp>                // Required for: glm::vec3
#include <glm/gtc/quaternion.hpp>     // Required for: glm::quat

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

struct PhysicsSlot;  // one collider's Bullet object, defined in PhysicsWorld.cpp

enum class ColliderShape : std::uint8_t { Box, Sphere };

// Handle of a collider in one PhysicsWorld. A removed collider's handle stays stale for good,
// even when its pooled slot serves a new collider; {} is the null handle.
struct ColliderId {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;  // 0 is never live

    [[nodiscard]] bool IsNull() const { return Generation == 0; }
    friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

// What a collider is, in the local space of its pose.
struct ColliderDesc {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};      // box: full edge lengths (edges rounded by at most 0.04 against spheres)
    float Radius = 0.5f;       // sphere
    bool IsTrigger = false;    // only pairs with at least one trigger report contacts
    int Layer = 0;             // 0 to 31
    std::uint64_t UserId = 0;  // handed back in contacts and hits
};

// Where a collider is. Scale stretches a box along its own axes; a sphere takes the largest
// scale component, so it stays round.
struct ColliderPose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
};

// Two colliders that began or stopped touching; A is the one that came into the world first.
// Pairs are ordered by when their colliders came in (A's arrival, then B's), never by handle:
// a handle depends on which pooled slot was free, so a level built with its pools filled
// earlier or later would meet its contacts in another order.
struct ContactPair {
    ColliderId A;
    ColliderId B;
    std::uint64_t UserA = 0;
    std::uint64_t UserB = 0;
    std::uint64_t ArrivalA = 0;  // see PhysicsWorld::ArrivalOf
    std::uint64_t ArrivalB = 0;

    // Pairs are the same by their handles; two live colliders never share an arrival, so the
    // order below only falls back to the handles for pairs made up by hand.
    friend bool operator==(const ContactPair& a, const ContactPair& b) { return a.A == b.A && a.B == b.B; }
    friend bool operator<(const ContactPair& a, const ContactPair& b)
    {
        if (a.ArrivalA != b.ArrivalA) {
            return a.ArrivalA < b.ArrivalA;
        }
        if (a.ArrivalB != b.ArrivalB) {
            return a.ArrivalB < b.ArrivalB;
        }
        return a.A != b.A ? a.A < b.A : a.B < b.B;
    }
};

// The nearest collider a ray met.
struct RayHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    ColliderId Collider;
    std::uint64_t UserId = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A new enabled collider; it takes part from the next Step. Reuses a pooled slot when
    // one is free, so steady spawning and releasing allocates nothing once warm.
    ColliderId Add(const ColliderDesc& desc, const ColliderPose& pose);
    // Returns the collider to the pool; its exits are reported at the next Step.
    void Remove(ColliderId id);
    // A disabled collider touches nothing and no ray hits it; its exits come at the next Step.
    void SetEnabled(ColliderId id, bool enabled);
    // A pose with a value that is not a finite number is refused with a warning.
    void SetPose(ColliderId id, const ColliderPose& pose);
    // Changes shape, size, trigger flag, layer or user id; contacts are found afresh.
    void SetDesc(ColliderId id, const ColliderDesc& desc);

    [[nodiscard]] bool Contains(ColliderId id) const;
    [[nodiscard]] bool IsEnabled(ColliderId id) const;
    // When a live collider came into this world, counted from 1 over every Add (0 for a handle
    // that is not live): later colliders count higher, whichever slot they took.
    [[nodiscard]] std::uint64_t ArrivalOf(ColliderId id) const;
    // The description of a live collider, or nullptr.
    [[nodiscard]] const ColliderDesc* FindDesc(ColliderId id) const;
    // Live colliders, enabled or not.
    [[nodiscard]] std::size_t ColliderCount() const { return m_LiveCount; }
    // Slots ever made (live plus pooled).
    [[nodiscard]] std::size_t SlotCount() const { return m_Slots.size(); }

    // Syncs poses into Bullet, finds the touching pairs and diffs them with the last Step.
    void Step();
    // Pairs that began touching in the last Step, in pair order (see ContactPair).
    [[nodiscard]] const std::vector<ContactPair>& Entered() const { return m_Entered; }
    // Pairs that stopped touching (or lost a collider) in the last Step, in pair order.
    [[nodiscard]] const std::vector<ContactPair>& Exited() const { return m_Exited; }
    // Every pair touching after the last Step, in pair order.
    [[nodiscard]] const std::vector<ContactPair>& Touching() const { return m_Touching; }

    // The nearest enabled collider on a layer of `mask` that the ray from `origin` along
    // `direction` meets within `maxDistance`; triggers count. A collider around the origin
    // is not hit from inside.
    [[nodiscard]] std::optional<RayHit> RayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask mask = LayerMask::Everything()) const;

private:
    struct Bullet;
    using Slot = PhysicsSlot;

    [[nodiscard]] Slot* FindLive(ColliderId id, const char* caller) const;
    Slot& TakeSlot();
    void ApplyShape(Slot& slot);
    void ApplyPose(Slot& slot, bool resized);
    void ResizeShape(Slot& slot);
    void PlaceInGrid(Slot& slot);
    [[nodiscard]] bool Touches(const Slot& a, const Slot& b) const;
    void GatherTouching();
    void DiffWithPrevious();

    std::unique_ptr<Bullet> m_Bullet;
    BroadphaseGrid m_Grid;
    std::vector<std::unique_ptr<Slot>> m_Slots;
    std::vector<std::uint32_t> m_FreeSlots;
    // Slots made ahead and not yet given an index: they come a batch at a time, so that a run
    // whose crowd peaks a little above the last one's takes a slot made earlier.
    std::vector<std::unique_ptr<Slot>> m_Unused;
    std::size_t m_LiveCount = 0;
    std::uint64_t m_NextArrival = 1;

    std::vector<ContactPair> m_Touching;
    std::vector<ContactPair> m_Previous;
    std::vector<ContactPair> m_Entered;
    std::vector<ContactPair> m_Exited;
};

}  // namespace engine
