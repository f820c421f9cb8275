// The collision world behind PhysicsWorld: Bullet's dynamic AABB tree finds candidate pairs,
// its narrowphase decides which of them touch, and the touching set is diffed each Step.
// Every collider keeps its Bullet object in the world for good (a released one is only
// switched off), because taking a proxy out of Bullet's tree and putting it back allocates.
// A collider's bounds are refreshed once, when its pose or shape changes, never for all
// colliders at each Step: colliders that stay where they are cost nothing in the tree, and
// Bullet moves them into its tree of still proxies, out of the way of the moving ones.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>  // Required for: the collision world, shapes and dispatcher
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>  // Required for: exact sphere-box tests

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace engine {

namespace {
constexpr std::size_t k_ReservedContacts = 2048;
}  // namespace

namespace {

// Narrowphase points closer than this count as touching: the resting contact of two
// triggers placed edge to edge still enters.
constexpr btScalar k_TouchTolerance = 1e-4f;
// Bullet's default margin for convex shapes; a small box gets less (see ResizeBox).
constexpr btScalar k_DefaultMargin = CONVEX_DISTANCE_MARGIN;
// A tree is rebuilt only after more leaves than this came or went (see RebalanceTrees).
constexpr int k_RebuildMinChange = 16;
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
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;
    bool Live = false;
    bool Enabled = false;

    [[nodiscard]] ColliderId Id() const { return {Index, Generation}; }
};

namespace {

PhysicsSlot* SlotOf(const btCollisionObject* object)
{
    return static_cast<PhysicsSlot*>(object->getUserPointer());
}

PhysicsSlot* SlotOf(const btBroadphaseProxy* proxy)
{
    return SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Only enabled colliders pair up, and only where a trigger is involved: two solid colliders
// never report anything, so Bullet need not look at them.
bool CanPair(const PhysicsSlot& a, const PhysicsSlot& b)
{
    return a.Enabled && b.Enabled && (a.Desc.IsTrigger || b.Desc.IsTrigger);
}

struct TriggerPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        return CanPair(*SlotOf(proxy0), *SlotOf(proxy1));
    }
};

// A pair found earlier stays in Bullet's cache when one side is switched off or released
// (taking it out would scan every pair); it is passed over until both sides may pair again.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    if (CanPair(*SlotOf(pair.m_pProxy0), *SlotOf(pair.m_pProxy1))) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
}

// The nearest hit among enabled colliders on the mask's layers.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, LayerMask mask)
        : ClosestRayResultCallback(from, to), Mask(mask)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const PhysicsSlot* slot = SlotOf(proxy);
        return slot->Enabled && Mask.Contains(slot->Desc.Layer);
    }

    LayerMask Mask;
};

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};
    TriggerPairFilter Filter;
    // Leaves of the moving and of the still proxies' tree when each was last built.
    int LeavesWhenBuilt[2] = {0, 0};
    // Bullet leaves its closed-form sphere-box test unregistered (its contact normal is
    // rough for a sphere deep inside a box) and falls back to GJK with EPA. Triggers only
    // ask whether the two touch, which the closed form answers exactly and far cheaper.
    btSphereBoxCollisionAlgorithm::CreateFunc SphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc BoxSphere;

    Bullet()
    {
        World.getPairCache()->setOverlapFilterCallback(&Filter);
        Dispatcher.setNearCallback(&NearCallback);
        // Bullets move out of their tree leaves nearly every frame; one pass over the moving
        // proxies' tree per Step finds their pairs faster than a query per moved leaf. The
        // pass also offers the moving proxies' overlapping pairs again, which is how a
        // collider enabled where it stood (see SetEnabled) finds the pairs the filter
        // refused while it was off.
        Broadphase.m_deferedcollide = true;
        BoxSphere.m_swapped = true;
        Dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &SphereBox);
        Dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &BoxSphere);
    }
};

// ---------------------------------------------------------------------------------------------
// Colliders
// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_Bullet(std::make_unique<Bullet>())
{
    // Room for a crowded run's contacts up front, so a new peak rarely allocates mid-run.
    for (auto* list : {&m_Touching, &m_Previous, &m_Entered, &m_Exited}) {
        list->reserve(k_ReservedContacts);
    }
}

PhysicsWorld::~PhysicsWorld()
{
    for (const auto& slot : m_Slots) {
        m_Bullet->World.removeCollisionObject(&slot->Object);
    }
}

ColliderId PhysicsWorld::Add(const ColliderDesc& desc, const ColliderPose& pose)
{
    Slot& slot = TakeSlot();
    slot.Live = true;
    slot.Enabled = true;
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
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled)
{
    Slot* slot = FindLive(id, "SetEnabled");
    if (slot == nullptr || slot->Enabled == enabled) {
        return;
    }
    slot->Enabled = enabled;
    if (enabled) {
        // Back among the moving proxies, whose pairs Bullet looks for at each Step: a collider
        // enabled where it stood must find the pairs the filter refused while it was off,
        // even against another collider that has not moved for a while.
        m_Bullet->World.updateSingleAabb(&slot->Object);
    }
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
    slot->Pose = pose;
    ApplyPose(*slot);
}

void PhysicsWorld::SetDesc(ColliderId id, const ColliderDesc& desc)
{
    Slot* slot = FindLive(id, "SetDesc");
    if (slot == nullptr) {
        return;
    }
    const bool shapeChanged = slot->Desc.Shape != desc.Shape;
    slot->Desc = desc;
    if (!LayerMask::IsValidLayer(desc.Layer)) {
        spdlog::warn("PhysicsWorld::SetDesc: layer {} of collider {} is not 0 to 31; using layer 0", desc.Layer,
                     desc.UserId);
        slot->Desc.Layer = 0;
    }
    // Bullet keeps a narrowphase algorithm per pair that was chosen for the old kind of shape.
    if (shapeChanged) {
        DropPairs(*slot);
    }
    ApplyShape(*slot);
    ApplyPose(*slot);
}

bool PhysicsWorld::Contains(ColliderId id) const
{
    return id.Index < m_Slots.size() && m_Slots[id.Index]->Live && m_Slots[id.Index]->Generation == id.Generation;
}

bool PhysicsWorld::IsEnabled(ColliderId id) const
{
    return Contains(id) && m_Slots[id.Index]->Enabled;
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
    auto slot = std::make_unique<Slot>();
    slot->Index = static_cast<std::uint32_t>(m_Slots.size());
    slot->Generation = 1;
    slot->Object.setUserPointer(slot.get());
    slot->Object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    slot->Object.setCollisionShape(&slot->Box);
    m_Bullet->World.addCollisionObject(&slot->Object, btBroadphaseProxy::DefaultFilter,
                                       btBroadphaseProxy::AllFilter);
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

void PhysicsWorld::ApplyPose(Slot& slot)
{
    const ColliderDesc& desc = slot.Desc;
    const ColliderPose& pose = slot.Pose;
    const glm::quat rotation = glm::normalize(pose.Rotation);
    if (desc.Shape == ColliderShape::Box) {
        const glm::vec3 half = glm::max(glm::abs(desc.Size * pose.Scale) * 0.5f, glm::vec3(k_MinExtent));
        ResizeBox(slot.Box, ToBullet(half));
    } else {
        slot.Sphere.setUnscaledRadius(std::max(std::abs(desc.Radius) * LargestComponent(pose.Scale), k_MinExtent));
    }
    const glm::vec3 centre = pose.Position + rotation * (desc.Center * pose.Scale);
    btTransform transform;
    transform.setOrigin(ToBullet(centre));
    transform.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
    slot.Object.setWorldTransform(transform);
    // Ray casts between Steps must see the collider where it is now.
    m_Bullet->World.updateSingleAabb(&slot.Object);
}

// ---------------------------------------------------------------------------------------------
// Contacts
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::DropPairs(Slot& slot)
{
    m_Bullet->Broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
        slot.Object.getBroadphaseHandle(), &m_Bullet->Dispatcher);
}

void PhysicsWorld::Step()
{
    // Contact points are judged afresh each Step; points kept from the last one would lag.
    btCollisionDispatcher& dispatcher = m_Bullet->Dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    }
    // Not performDiscreteCollisionDetection: it would refresh every collider's bounds again,
    // which also keeps the still ones among the moving ones in Bullet's tree. The bounds are
    // current already (ApplyPose), so only the pairs are found and tested.
    m_Bullet->World.computeOverlappingPairs();
    m_Bullet->Dispatcher.dispatchAllCollisionPairs(m_Bullet->Broadphase.getOverlappingPairCache(),
                                                   m_Bullet->World.getDispatchInfo(), &m_Bullet->Dispatcher);
    GatherTouching();
    DiffWithPrevious();
    RebalanceTrees();
}

void PhysicsWorld::RebalanceTrees()
{
    // Bullet inserts each proxy into its tree greedily and never rebalances beyond a pass or
    // two per Step. Colliders added in order along the track (gates, obstacles) make a chain
    // of it, down which every pair search then walks; when a tree has grown or shrunk by a
    // quarter since it was last built, it is built again, top down.
    for (int set = 0; set < 2; ++set) {
        btDbvt& tree = m_Bullet->Broadphase.m_sets[set];
        int& leavesWhenBuilt = m_Bullet->LeavesWhenBuilt[set];
        const int change = std::abs(tree.m_leaves - leavesWhenBuilt);
        if (change > k_RebuildMinChange && change * 4 > leavesWhenBuilt) {
            tree.optimizeTopDown();
            leavesWhenBuilt = tree.m_leaves;
        }
    }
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

void PhysicsWorld::GatherTouching()
{
    m_Previous.swap(m_Touching);
    m_Touching.clear();
    btCollisionDispatcher& dispatcher = m_Bullet->Dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const Slot* a = SlotOf(manifold.getBody0());
        const Slot* b = SlotOf(manifold.getBody1());
        if (!CanPair(*a, *b) || !HasTouchingPoint(manifold)) {
            continue;
        }
        if (b->Index < a->Index) {
            std::swap(a, b);
        }
        m_Touching.push_back({a->Id(), b->Id(), a->Desc.UserId, b->Desc.UserId});
    }
    std::sort(m_Touching.begin(), m_Touching.end());
    m_Touching.erase(std::unique(m_Touching.begin(), m_Touching.end()), m_Touching.end());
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
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * maxDistance);
    LayerRayCallback callback(from, to, mask);
    m_Bullet->World.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    const Slot* slot = SlotOf(callback.m_collisionObject);
    return RayHit{ToGlm(callback.m_hitPointWorld), glm::normalize(ToGlm(callback.m_hitNormalWorld)),
                  callback.m_closestHitFraction * maxDistance, slot->Id(), slot->Desc.UserId};
}

}  // namespace engine
