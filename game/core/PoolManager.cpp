// The pool manager. Pooled objects that somebody else destroyed (with a parent, with an
// unloaded level) are never handed out or given back again: the pool replaces them through
// the factory when the cursor reaches them, and giving one back only frees its entry.
#include "game/core/PoolManager.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

namespace Tallowgate {

using engine::Ref;
using engine::SceneObject;

// With KeepFirst the first manager to claim the slot holds it, and the static calls all go to that
// one.
engine::InstanceSlot<PoolManager> PoolManager::s_Instance{engine::InstancePolicy::KeepFirst};

PoolManager* PoolManager::Instance()
{
    return s_Instance.Get();
}

void PoolManager::DeclareFields(engine::FieldList<PoolManager>& f)
{
    f.Add("m_EntityGroups", &PoolManager::m_EntityGroups).Add("logStatus", &PoolManager::logStatus);
}

// ---- Hooks ------------------------------------------------------------------------------

void PoolManager::Awake()
{
    // A second manager stops here and warms nothing, so its groups do not become pools.
    if (!s_Instance.Claim(*this)) {
        return;
    }
    // Copied first: warming a group must not see the list change under it.
    const std::vector<EntityGroup> groups = m_EntityGroups;
    // Names must be unique within the list: warmPool throws on a repeated one, while
    // addEntityGroup quietly skips it.
    for (const EntityGroup& group : groups) {
        warmPool(group.Name, group.Template, group.Capacity, group.Parent);
    }
}

void PoolManager::Update()
{
    // However many objects were taken or returned since the last frame, the status is printed
    // once. While logging is off the flag stays set, so switching it on prints at the next update.
    if (logStatus && m_Dirty) {
        PrintStatus();
        m_Dirty = false;
    }
}

void PoolManager::OnDestroy()
{
    s_Instance.Release(*this);
}

// ---- Pools ------------------------------------------------------------------------------

void PoolManager::warmPool(std::string_view entityName, const engine::TemplateRef& objectTemplate, int size,
                           Ref<SceneObject> parent)
{
    if (poolExist(entityName)) {
        throw std::runtime_error("Pool for '" + std::string(entityName) + "' has already been created");
    }
    if (!objectTemplate) {
        throw std::runtime_error("Pool for '" + std::string(entityName) + "' has no template");
    }
    // The factory holds its own copies of the template and parent, so the pool can make more
    // objects later without the group entry. It also holds this manager, which owns the pool.
    auto factory = [this, objectTemplate, parent]() -> Ref<SceneObject> {
        return InstantiateTemplate(objectTemplate, parent);
    };
    auto isAlive = [](const Ref<SceneObject>& object) { return object.GetLive() != nullptr; };
    const std::string label = "Pool '" + std::string(entityName) + "'";
    m_Pools.push_back({std::string(entityName), std::make_unique<Pool>(factory, size, isAlive, label)});
    m_Dirty = true;
}

void PoolManager::addEntityGroup(const EntityGroup& group)
{
    // Only the name is compared. Adding "Bullet" with capacity 20 after "Bullet" with capacity 10
    // changes nothing.
    const bool listed = std::any_of(m_EntityGroups.begin(), m_EntityGroups.end(),
                                    [&group](const EntityGroup& g) { return g.Name == group.Name; });
    if (listed) {
        return;
    }
    m_EntityGroups.push_back(group);
    warmPool(group.Name, group.Template, group.Capacity, group.Parent);
}

void PoolManager::releasePool(std::string_view entityName)
{
    const auto found = std::find_if(m_Pools.begin(), m_Pools.end(),
                                    [entityName](const NamedPool& p) { return p.Name == entityName; });
    if (found == m_Pools.end()) {
        return;
    }
    // Objects still in use are destroyed along with the free ones, so callers must not keep using
    // what they spawned from this pool.
    for (const Ref<SceneObject>& object : found->Objects->Items()) {
        if (SceneObject* live = object.GetLive()) {
            GetWorld().Destroy(*live);
        }
    }
    // Erased last, because the loop above walks a list that belongs to this entry.
    m_Pools.erase(found);
    m_Dirty = true;
}

void PoolManager::unloadEntityGroup(std::string_view entityName)
{
    // Dropping the pool alone is not enough: with the name still listed, addEntityGroup would
    // refuse to add the group again.
    releasePool(entityName);
    const auto group = std::find_if(m_EntityGroups.begin(), m_EntityGroups.end(),
                                    [entityName](const EntityGroup& g) { return g.Name == entityName; });
    if (group != m_EntityGroups.end()) {
        m_EntityGroups.erase(group);
    }
}

bool PoolManager::poolExist(std::string_view entityName) const
{
    return FindPool(entityName) != nullptr;
}

const PoolManager::Pool* PoolManager::FindPool(std::string_view entityName) const
{
    // The pool sits behind its own pointer, so the result stays valid while other pools are added,
    // until releasePool erases this one.
    for (const NamedPool& pool : m_Pools) {
        if (pool.Name == entityName) {
            return pool.Objects.get();
        }
    }
    return nullptr;
}

PoolManager::Pool* PoolManager::FindPoolMutable(std::string_view entityName)
{
    return const_cast<Pool*>(FindPool(entityName));
}

PoolManager::Pool& PoolManager::RequirePool(std::string_view entityName)
{
    Pool* pool = FindPoolMutable(entityName);
    if (pool == nullptr) {
        throw std::runtime_error("Pool for '" + std::string(entityName) + "' not created");
    }
    return *pool;
}

PoolManager::Pool* PoolManager::PoolOf(const Ref<SceneObject>& clone)
{
    // Objects carry no note of their pool, so each pool is asked in turn. Null means no pool holds
    // this object.
    for (NamedPool& pool : m_Pools) {
        if (pool.Objects->Contains(clone)) {
            return pool.Objects.get();
        }
    }
    return nullptr;
}

// ---- Objects ----------------------------------------------------------------------------

SceneObject& PoolManager::InstantiateTemplate(const engine::TemplateRef& objectTemplate, Ref<SceneObject> parent)
{
    if (!objectTemplate) {
        throw std::runtime_error("PoolManager on '" + GetObject().Name() + "': a pool has no template");
    }
    // A parent destroyed since the pool was warmed counts as no parent, and the new object goes
    // under the manager instead.
    SceneObject* under = parent.GetLive();
    SceneObject& object = engine::Instantiate(GetWorld(), *objectTemplate, under);
    if (under == nullptr) {
        object.SetParent(&GetObject(), true);
    }
    // Kept inactive until spawnObject has placed it.
    object.SetActive(false);
    return object;
}

SceneObject& PoolManager::Take(std::string_view entityName)
{
    Pool& pool = RequirePool(entityName);
    SceneObject* object = pool.Get().GetLive();
    if (object == nullptr) {
        throw std::runtime_error("Pool for '" + std::string(entityName) + "' could not make an object");
    }
    m_Dirty = true;
    return *object;
}

SceneObject& PoolManager::spawnObject(std::string_view entityName)
{
    // The quaternion takes w first, so 1, 0, 0, 0 is no rotation.
    return spawnObject(entityName, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

SceneObject& PoolManager::spawnObject(std::string_view entityName, const glm::vec3& position)
{
    // Sets no rotation: the object keeps the one it comes out of the pool with. Use the overload
    // with a rotation where that matters.
    SceneObject& object = Take(entityName);
    object.GetTransform().SetPosition(position);
    object.SetActive(true);
    return object;
}

SceneObject& PoolManager::spawnObject(std::string_view entityName, const glm::vec3& position,
                                      const glm::quat& rotation)
{
    // Placed and turned before activation, so whatever runs on activation already sees the final
    // pose.
    SceneObject& object = Take(entityName);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(rotation);
    object.SetActive(true);
    return object;
}

void PoolManager::releaseObject(Ref<SceneObject> clone)
{
    // Switched off whether or not a pool holds it, so objects made elsewhere may be passed too.
    if (SceneObject* object = clone.Get()) {
        object->SetActive(false);
    }
    // The in-use check makes a second release of the same object harmless to the pool's
    // bookkeeping.
    if (Pool* pool = PoolOf(clone); pool != nullptr && pool->IsInUse(clone)) {
        (void)pool->Release(clone);
        m_Dirty = true;
    }
}

void PoolManager::releaseAll(std::string_view entityName)
{
    const Pool* pool = FindPool(entityName);
    if (pool == nullptr) {
        return;
    }
    // Free entries are visited too; releaseObject leaves their pool state as it is.
    for (const Ref<SceneObject>& object : pool->Items()) {
        releaseObject(object);
    }
}

void PoolManager::PrintStatus() const
{
    for (const NamedPool& pool : m_Pools) {
        spdlog::info("Pool '{}': {} in use of {}", pool.Name, pool.Objects->CountUsedItems(),
                     pool.Objects->Count());
    }
}

engine::Task PoolManager::ReleaseLater(Ref<SceneObject> clone, std::uint64_t handOut, float delay)
{
    co_await engine::WaitSeconds(delay);
    // Handed out again meanwhile: it belongs to its new user now.
    const Pool* pool = PoolOf(clone);
    // An object no pool holds has no count to compare, so it goes on to releaseObject and is just
    // switched off.
    if (pool != nullptr && pool->HandOutCount(clone) != handOut) {
        co_return;
    }
    releaseObject(clone);
}

// ---- Static forms -----------------------------------------------------------------------

namespace {

PoolManager& RequireInstance(std::string_view entityName)
{
    PoolManager* instance = PoolManager::Instance();
    // A missing manager raises the same error as a missing pool, so spawning either returns an
    // object or throws.
    if (instance == nullptr) {
        throw std::runtime_error("Pool for '" + std::string(entityName) + "' not created");
    }
    return *instance;
}

}  // namespace

void PoolManager::AddEntityGroup(const EntityGroup& group)
{
    if (PoolManager* instance = Instance()) {
        instance->addEntityGroup(group);
        return;
    }
    // The group is dropped, not queued for a manager that appears later.
    spdlog::warn("PoolManager: no pool manager to add the group '{}' to", group.Name);
}

void PoolManager::UnloadEntityGroup(std::string_view entityName)
{
    if (PoolManager* instance = Instance()) {
        instance->unloadEntityGroup(entityName);
    }
}

bool PoolManager::PoolExist(std::string_view entityName)
{
    const PoolManager* instance = Instance();
    return instance != nullptr && instance->poolExist(entityName);
}

SceneObject& PoolManager::SpawnObject(std::string_view entityName)
{
    return RequireInstance(entityName).spawnObject(entityName);
}

SceneObject& PoolManager::SpawnObject(std::string_view entityName, const glm::vec3& position)
{
    return RequireInstance(entityName).spawnObject(entityName, position);
}

SceneObject& PoolManager::SpawnObject(std::string_view entityName, const glm::vec3& position,
                                      const glm::quat& rotation)
{
    return RequireInstance(entityName).spawnObject(entityName, position, rotation);
}

void PoolManager::ReleaseObject(Ref<SceneObject> clone)
{
    if (PoolManager* instance = Instance()) {
        instance->releaseObject(clone);
    } else if (SceneObject* object = clone.Get()) {
        object->SetActive(false);
    }
}

void PoolManager::ReleaseObject(Ref<SceneObject> clone, float delay)
{
    PoolManager* instance = Instance();
    // The timer runs in the manager's world, so without a manager the release happens at once, as
    // it does for a zero or negative delay.
    if (delay <= 0.0f || instance == nullptr) {
        ReleaseObject(clone);
        return;
    }
    const Pool* pool = instance->PoolOf(clone);
    // Remembers which hand-out this release is meant for. If the count is 3 now and the object is
    // returned and spawned again before the delay ends, ReleaseLater finds 4 and leaves the new
    // user's object alone.
    const std::uint64_t handOut = pool != nullptr ? pool->HandOutCount(clone) : 0;
    instance->GetWorld().GetTasks().Start(instance->ReleaseLater(clone, handOut, delay), instance->Id());
}

}  // namespace Tallowgate
