// The collision world behind PhysicsWorld: our grid (BroadphaseGrid) finds the pairs whose
// bounds overlap, Bullet's narrowphase decides which of them touch, and the touching set is
// diffed each Step. A run is many small colliders moving a little each frame along a long
// track, which a uniform grid serves in time that grows with the colliders alone.
// A collider's bounds are refreshed once, when its pose or shape changes, never for all
// colliders at each Step; only enabled colliders are in the grid. Each collider keeps its
// Bullet object (shape and transform) for the narrow test and for ray casts.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>  // Required for: shapes, objects, the dispatcher and ray tests
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>        // Required for: box-box tests
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>       // Required for: exact sphere-box tests
#include <BulletCollision/CollisionDispatch/btSphereSphereCollisionAlgorithm.h>    // Required for: sphere-sphere tests

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace engine {

namespace {
constexpr std::size_t k_ReservedContacts = 2048;
// Slots made at once when none is left: at least this many, or half as many as there are.
constexpr std::size_t k_SlotBatch = 256;
// Edge of a grid cell: a few of the game's bullets, coins and gates fit in one.
constexpr float k_CellSize = 2.0f;
}  // namespace

namespace {

// Narrowphase points closer than this count as touching: the resting contact of two
// triggers placed edge to edge still enters.
constexpr btScalar k_TouchTolerance = 1e-4f;
// Bullet's default margin for convex shapes; a small box gets less (see ResizeBox).
constexpr btScalar k_DefaultMargin = CONVEX_DISTANCE_MARGIN;
// No box edge or sphere radius is flatter than this, so Bullet never sees a degenerate shape.
constexpr float k_MinExtent = 1e-4f;

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool IsFinite(const ColliderPose& pose)
{
    const auto finite = [](auto v) { return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v)); };
    return finite(pose.Position) && finite(pose.Scale) && finite(glm::vec4(pose.Rotation.x, pose.Rotation.y,
                                                                           pose.Rotation.z, pose.Rotation.w)) &&
           glm::length(pose.Rotation) > 0.0f;
}

bool SamePose(const ColliderPose& a, const ColliderPose& b)
{
    return a.Position == b.Position && a.Rotation == b.Rotation && a.Scale == b.Scale;
}

float LargestComponent(const glm::vec3& v)
{
    const glm::vec3 a = glm::abs(v);
    return std::max({a.x, a.y, a.z});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bullet objects
// ---------------------------------------------------------------------------------------------

// One collider's Bullet object and both possible shapes, so a slot can serve a box, then a
// sphere, without allocating.
struct PhysicsSlot {
    btCollisionObject Object;
    btBoxShape Box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape Sphere{0.5f};
    ColliderDesc Desc;
    ColliderPose Pose;
    GridBounds Bounds;               // the shape's box, grown by the contact threshold
    btScalar BreakingThreshold = 0;  // contact points farther apart than this are dropped
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;
    std::uint64_t Arrival = 0;  // of the collider it serves now
    bool Live = false;
    bool Enabled = false;

    [[nodiscard]] ColliderId Id() const { return {Index, Generation}; }
};

namespace {

PhysicsSlot* SlotOf(const btCollisionObject* object)
{
    return static_cast<PhysicsSlot*>(object->getUserPointer());
}

}  // namespace

// Construction details Bullet's narrow tests take; their wrappers matter only to a test that
// makes its own manifold, which ours never do.
struct NarrowTestInfo {
    btCollisionAlgorithmConstructionInfo Info;
    btCollisionObject Object;
    btCollisionObjectWrapper Wrapper{nullptr, nullptr, &Object, Object.getWorldTransform(), -1, -1};

    NarrowTestInfo(btDispatcher& dispatcher, btPersistentManifold& manifold) : Info(&dispatcher, 0)
    {
        Info.m_manifold = &manifold;
    }
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDispatcherInfo Info;
    // Contact points are judged afresh for each pair at each Step, so one manifold takes
    // every pair's points in turn, and one narrow test per pair of shapes serves every pair:
    // Bullet's box and sphere tests keep no state of their own between calls. They are the
    // tests Bullet's dispatcher picks, except that sphere against box takes the closed form,
    // which Bullet leaves unregistered (its contact normal is rough for a sphere deep inside
    // a box) for GJK with EPA: triggers only ask whether the two touch, which the closed form
    // answers exactly and far cheaper.
    btPersistentManifold Manifold;
    NarrowTestInfo Construction{Dispatcher, Manifold};
    btBoxBoxCollisionAlgorithm BoxBox{&Manifold, Construction.Info, &Construction.Wrapper, &Construction.Wrapper};
    btSphereBoxCollisionAlgorithm SphereBox{&Manifold, Construction.Info, &Construction.Wrapper,
                                            &Construction.Wrapper, false};
    btSphereBoxCollisionAlgorithm BoxSphere{&Manifold, Construction.Info, &Construction.Wrapper,
                                            &Construction.Wrapper, true};
    btSphereSphereCollisionAlgorithm SphereSphere{&Manifold, Construction.Info, &Construction.Wrapper,
                                                  &Construction.Wrapper};

    // The test for the shapes of the lower and of the higher handle.
    btCollisionAlgorithm& TestFor(ColliderShape a, ColliderShape b)
    {
        if (a == ColliderShape::Box) {
            return b == ColliderShape::Box ? static_cast<btCollisionAlgorithm&>(BoxBox) : BoxSphere;
        }
        return b == ColliderShape::Box ? static_cast<btCollisionAlgorithm&>(SphereBox) : SphereSphere;
    }
};

// ---------------------------------------------------------------------------------------------
// Colliders
// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_Bullet(std::make_unique<Bullet>()), m_Grid(k_CellSize)
{
    // Room for a crowded run's contacts up front, so a new peak rarely allocates mid-run.
    for (auto* list : {&m_Touching, &m_Previous, &m_Entered, &m_Exited}) {
        list->reserve(k_ReservedContacts);
    }
}

PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::Add(const ColliderDesc& desc, const ColliderPose& pose)
{
    Slot& slot = TakeSlot();
    slot.Live = true;
    slot.Enabled = true;
    slot.Arrival = m_NextArrival++;
    slot.Pose = IsFinite(pose) ? pose : ColliderPose{};
    if (!IsFinite(pose)) {
        spdlog::warn("PhysicsWorld::Add: collider {} got a pose that is not finite; placed at the origin", desc.UserId);
    }
    ++m_LiveCount;
    SetDesc(slot.Id(), desc);
    return slot.Id();
}

void PhysicsWorld::Remove(ColliderId id)
{
    Slot* slot = FindLive(id, "Remove");
    if (slot == nullptr) {
        return;
    }
    slot->Live = false;
    slot->Enabled = false;
    // A stale handle must never match the slot again; 0 stays the null generation.
    slot->Generation = slot->Generation == UINT32_MAX ? 1 : slot->Generation + 1;
    --m_LiveCount;
    m_FreeSlots.push_back(slot->Index);
    PlaceInGrid(*slot);
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled)
{
    Slot* slot = FindLive(id, "SetEnabled");
    if (slot == nullptr || slot->Enabled == enabled) {
        return;
    }
    slot->Enabled = enabled;
    PlaceInGrid(*slot);
}

void PhysicsWorld::SetPose(ColliderId id, const ColliderPose& pose)
{
    Slot* slot = FindLive(id, "SetPose");
    if (slot == nullptr) {
        return;
    }
    // Bullet would switch a collider with a broken box off for good, pooled slot and all.
    if (!IsFinite(pose)) {
        spdlog::warn("PhysicsWorld::SetPose: collider {} got a pose that is not finite; it stays where it was",
                     slot->Desc.UserId);
        return;
    }
    if (SamePose(slot->Pose, pose)) {
        return;  // most colliders are synced every frame, and most of them did not move
    }
    const bool resized = slot->Pose.Scale != pose.Scale;
    slot->Pose = pose;
    ApplyPose(*slot, resized);
}

void PhysicsWorld::SetDesc(ColliderId id, const ColliderDesc& desc)
{
    Slot* slot = FindLive(id, "SetDesc");
    if (slot == nullptr) {
        return;
    }
    slot->Desc = desc;
    if (!LayerMask::IsValidLayer(desc.Layer)) {
        spdlog::warn("PhysicsWorld::SetDesc: layer {} of collider {} is not 0 to 31; using layer 0", desc.Layer,
                     desc.UserId);
        slot->Desc.Layer = 0;
    }
    ApplyShape(*slot);
    ApplyPose(*slot, true);
}

bool PhysicsWorld::Contains(ColliderId id) const
{
    return id.Index < m_Slots.size() && m_Slots[id.Index]->Live && m_Slots[id.Index]->Generation == id.Generation;
}

bool PhysicsWorld::IsEnabled(ColliderId id) const
{
    return Contains(id) && m_Slots[id.Index]->Enabled;
}

std::uint64_t PhysicsWorld::ArrivalOf(ColliderId id) const
{
    return Contains(id) ? m_Slots[id.Index]->Arrival : 0;
}

const ColliderDesc* PhysicsWorld::FindDesc(ColliderId id) const
{
    return Contains(id) ? &m_Slots[id.Index]->Desc : nullptr;
}

PhysicsSlot* PhysicsWorld::FindLive(ColliderId id, const char* caller) const
{
    if (!Contains(id)) {
        spdlog::warn("PhysicsWorld::{}: collider {}:{} is not in this world (removed or never added)", caller,
                     id.Index, id.Generation);
        return nullptr;
    }
    return m_Slots[id.Index].get();
}

PhysicsSlot& PhysicsWorld::TakeSlot()
{
    if (!m_FreeSlots.empty()) {
        Slot& slot = *m_Slots[m_FreeSlots.back()];
        m_FreeSlots.pop_back();
        return slot;
    }
    if (m_Unused.empty()) {
        const std::size_t batch = std::max(k_SlotBatch, m_Slots.size() / 2);
        m_Unused.reserve(batch);
        for (std::size_t i = 0; i < batch; ++i) {
            m_Unused.push_back(std::make_unique<Slot>());
        }
        m_Slots.reserve(m_Slots.size() + batch);
        m_FreeSlots.reserve(m_Slots.capacity());
    }
    std::unique_ptr<Slot> slot = std::move(m_Unused.back());
    m_Unused.pop_back();
    slot->Index = static_cast<std::uint32_t>(m_Slots.size());
    slot->Generation = 1;
    slot->Object.setUserPointer(slot.get());
    slot->Object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    slot->Object.setCollisionShape(&slot->Box);
    m_Slots.push_back(std::move(slot));
    return *m_Slots.back();
}

// ---------------------------------------------------------------------------------------------
// Shapes and poses
// ---------------------------------------------------------------------------------------------

namespace {

// What btBoxShape's constructor does, but with the margin chosen before the inner box, so
// that a box thinner than the default margin keeps its true size.
void ResizeBox(btBoxShape& box, const btVector3& halfExtents)
{
    box.setMargin(k_DefaultMargin);
    box.setSafeMargin(halfExtents);
    const btScalar margin = box.getMargin();
    box.setImplicitShapeDimensions(halfExtents - btVector3(margin, margin, margin));
}

}  // namespace

void PhysicsWorld::ApplyShape(Slot& slot)
{
    if (slot.Desc.Shape == ColliderShape::Box) {
        slot.Object.setCollisionShape(&slot.Box);
    } else {
        slot.Object.setCollisionShape(&slot.Sphere);
    }
}

void PhysicsWorld::ApplyPose(Slot& slot, bool resized)
{
    const ColliderDesc& desc = slot.Desc;
    const ColliderPose& pose = slot.Pose;
    const glm::quat rotation = glm::normalize(pose.Rotation);
    if (resized) {
        ResizeShape(slot);
    }
    const glm::vec3 centre = pose.Position + rotation * (desc.Center * pose.Scale);
    btTransform transform;
    transform.setOrigin(ToBullet(centre));
    transform.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
    slot.Object.setWorldTransform(transform);

    // The bounds grow by the contact threshold, as Bullet's own broadphase has them.
    btVector3 low;
    btVector3 high;
    slot.Object.getCollisionShape()->getAabb(transform, low, high);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    slot.Bounds = {ToGlm(low - threshold), ToGlm(high + threshold)};
    // Ray casts between Steps must see the collider where it is now.
    PlaceInGrid(slot);
}

// Size of the shape from the description and the pose's scale; a collider that only moves
// or turns keeps its size.
void PhysicsWorld::ResizeShape(Slot& slot)
{
    const ColliderDesc& desc = slot.Desc;
    const glm::vec3& scale = slot.Pose.Scale;
    if (desc.Shape == ColliderShape::Box) {
        const glm::vec3 half = glm::max(glm::abs(desc.Size * scale) * 0.5f, glm::vec3(k_MinExtent));
        ResizeBox(slot.Box, ToBullet(half));
    } else {
        slot.Sphere.setUnscaledRadius(std::max(std::abs(desc.Radius) * LargestComponent(scale), k_MinExtent));
    }
    const bool relative = (m_Bullet->Dispatcher.getDispatcherFlags() &
                           btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD) != 0;
    slot.BreakingThreshold = relative
                                 ? slot.Object.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold)
                                 : gContactBreakingThreshold;
}

void PhysicsWorld::PlaceInGrid(Slot& slot)
{
    if (slot.Live && slot.Enabled) {
        m_Grid.Place(slot.Index, slot.Bounds, slot.Desc.IsTrigger);
    } else {
        m_Grid.Erase(slot.Index);
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::Step()
{
    GatherTouching();
    DiffWithPrevious();
}

namespace {

bool HasTouchingPoint(const btPersistentManifold& manifold)
{
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() <= k_TouchTolerance) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Bullet's narrow test of two colliders whose bounds overlap, `a` with the lower handle, as
// its own dispatcher runs it: the shapes' algorithm into an empty manifold that has the
// pair's thresholds. The points are fresh, so there is nothing to refresh.
bool PhysicsWorld::Touches(const Slot& a, const Slot& b) const
{
    const btCollisionObjectWrapper wrapA(nullptr, a.Object.getCollisionShape(), &a.Object,
                                         a.Object.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, b.Object.getCollisionShape(), &b.Object,
                                         b.Object.getWorldTransform(), -1, -1);
    btPersistentManifold& manifold = m_Bullet->Manifold;
    manifold.clearManifold();
    manifold.setBodies(&a.Object, &b.Object);
    manifold.setContactBreakingThreshold(std::min(a.BreakingThreshold, b.BreakingThreshold));
    manifold.setContactProcessingThreshold(
        std::min(a.Object.getContactProcessingThreshold(), b.Object.getContactProcessingThreshold()));
    btManifoldResult result(&wrapA, &wrapB);
    m_Bullet->TestFor(a.Desc.Shape, b.Desc.Shape).processCollision(&wrapA, &wrapB, m_Bullet->Info, &result);
    return HasTouchingPoint(manifold);
}

void PhysicsWorld::GatherTouching()
{
    m_Previous.swap(m_Touching);
    m_Touching.clear();
    // The grid holds only enabled colliders and offers only pairs with a trigger in them.
    m_Grid.ForEachPair([this](std::uint32_t lower, std::uint32_t higher) {
        const Slot& a = *m_Slots[lower];
        const Slot& b = *m_Slots[higher];
        if (Touches(a, b)) {
            const bool aFirst = a.Arrival < b.Arrival;
            const Slot& first = aFirst ? a : b;
            const Slot& second = aFirst ? b : a;
            m_Touching.push_back(
                {first.Id(), second.Id(), first.Desc.UserId, second.Desc.UserId, first.Arrival, second.Arrival});
        }
    });
    std::sort(m_Touching.begin(), m_Touching.end());
}

void PhysicsWorld::DiffWithPrevious()
{
    m_Entered.clear();
    m_Exited.clear();
    std::set_difference(m_Touching.begin(), m_Touching.end(), m_Previous.begin(), m_Previous.end(),
                        std::back_inserter(m_Entered));
    std::set_difference(m_Previous.begin(), m_Previous.end(), m_Touching.begin(), m_Touching.end(),
                        std::back_inserter(m_Exited));
}

// ---------------------------------------------------------------------------------------------
// Ray casts
// ---------------------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            LayerMask mask) const
{
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        spdlog::warn("PhysicsWorld::RayCast: needs a non-zero direction and a positive distance (got length {}, "
                     "distance {})",
                     length, maxDistance);
        return std::nullopt;
    }
    const glm::vec3 unit = direction / length;
    const glm::vec3 end = origin + unit * maxDistance;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(end);
    btTransform fromTransform;
    fromTransform.setIdentity();
    fromTransform.setOrigin(from);
    btTransform toTransform;
    toTransform.setIdentity();
    toTransform.setOrigin(to);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    // The grid holds only enabled colliders; it walks the cells along the ray, nearest first.
    m_Grid.ForEachAlongSegment(origin, end, [&](std::uint32_t index) {
        Slot& slot = *m_Slots[index];
        if (mask.Contains(slot.Desc.Layer)) {
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, &slot.Object, slot.Object.getCollisionShape(),
                                            slot.Object.getWorldTransform(), callback);
        }
        return callback.m_closestHitFraction;
    });
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    const Slot* slot = SlotOf(callback.m_collisionObject);
    return RayHit{ToGlm(callback.m_hitPointWorld), glm::normalize(ToGlm(callback.m_hitNormalWorld)),
                  callback.m_closestHitFraction * maxDistance, slot->Id(), slot->Desc.UserId};
}

}  // namespace engine
