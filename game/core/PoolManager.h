// Named pools of scene objects made from templates, so that bullets and money pickups are
// reused during a run instead of being instantiated and destroyed each time. Objects are
// drawn by group name, placed and activated, and given back (deactivated) later.
#pragma once

#include "engine/core/ObjectPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Task.h"
#include "game/core/EntityGroup.h"

#include <glm/glm.hpp>                   // Required for: positions
#include <glm/ext/quaternion_float.hpp>  // Required for: glm::quat

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

class PoolManager : public engine::Component {
public:
    // Hashes a scene object handle by its id (which stays valid after the object is gone).
    struct RefHash {
        std::size_t operator()(const engine::Ref<engine::SceneObject>& ref) const noexcept
        {
            const engine::ObjectId id = ref.Id();
            return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.index);
        }
    };
    using Pool = engine::ObjectPool<engine::Ref<engine::SceneObject>, RefHash>;

    // The live pool manager, or nullptr.
    [[nodiscard]] static PoolManager* Instance();

    // The groups the pools were made from (groups added at run time are appended).
    [[nodiscard]] const std::vector<EntityGroup>& EntityGroups() const { return m_EntityGroups; }
    // Replaces the group list (pools already made stay as they are).
    void SetEntityGroups(std::vector<EntityGroup> groups) { m_EntityGroups = std::move(groups); }

    // When true, the pool status is logged after changes.
    bool logStatus = false;

    // ---- Pools ---------------------------------------------------------------------------
    // Makes the pool of a new group; a group whose name is already listed is ignored.
    void addEntityGroup(const EntityGroup& group);
    // Destroys a pool and removes its group.
    void unloadEntityGroup(std::string_view entityName);
    // Makes a pool of `size` objects of `objectTemplate`; throws when the name has a pool.
    void warmPool(std::string_view entityName, const engine::TemplateRef& objectTemplate, int size,
                  engine::Ref<engine::SceneObject> parent);
    // Destroys a pool's objects and the pool.
    void releasePool(std::string_view entityName);
    // Whether a pool of that name exists.
    [[nodiscard]] bool poolExist(std::string_view entityName) const;
    // The pool of that name, or nullptr (tests and status panels read its counts).
    [[nodiscard]] const Pool* FindPool(std::string_view entityName) const;

    // ---- Objects -------------------------------------------------------------------------
    // Takes an object at the origin with no rotation; throws when the name has no pool.
    engine::SceneObject& spawnObject(std::string_view entityName);
    // Takes an object at a world position, its rotation left as it was.
    engine::SceneObject& spawnObject(std::string_view entityName, const glm::vec3& position);
    // Takes an object at a world position and rotation.
    engine::SceneObject& spawnObject(std::string_view entityName, const glm::vec3& position,
                                     const glm::quat& rotation);
    // Deactivates `clone` and gives it back to its pool, if a pool handed it out.
    void releaseObject(engine::Ref<engine::SceneObject> clone);
    // Gives back every object of a pool, in use or not.
    void releaseAll(std::string_view entityName);
    // The pools' factory: a deactivated instance of the template under `parent` (keeping its
    // local pose) or under this manager's object (keeping its world pose).
    engine::SceneObject& InstantiateTemplate(const engine::TemplateRef& objectTemplate,
                                             engine::Ref<engine::SceneObject> parent);
    // Logs one line per pool: its name, how many objects are in use and how many exist.
    void PrintStatus() const;

    // ---- Static forms (on the live instance) ----------------------------------------------
    // addEntityGroup on the live manager (a warning when there is none).
    static void AddEntityGroup(const EntityGroup& group);
    // unloadEntityGroup on the live manager.
    static void UnloadEntityGroup(std::string_view entityName);
    // Whether the live manager has a pool of that name (false without a manager).
    [[nodiscard]] static bool PoolExist(std::string_view entityName);
    // spawnObject on the live manager; throws the not-created error without one.
    static engine::SceneObject& SpawnObject(std::string_view entityName);
    // spawnObject at a world position on the live manager.
    static engine::SceneObject& SpawnObject(std::string_view entityName, const glm::vec3& position);
    // spawnObject at a world position and rotation on the live manager.
    static engine::SceneObject& SpawnObject(std::string_view entityName, const glm::vec3& position,
                                            const glm::quat& rotation);
    // releaseObject on the live manager (only deactivates without one).
    static void ReleaseObject(engine::Ref<engine::SceneObject> clone);
    // Gives `clone` back after `delay` seconds of game time (at once when `delay` <= 0).
    // Nothing happens if it was handed out again meanwhile: the new user keeps it.
    static void ReleaseObject(engine::Ref<engine::SceneObject> clone, float delay);

    // The scene data sets "m_EntityGroups" and "logStatus".
    static void DeclareFields(engine::FieldList<PoolManager>& f);

    // ---- Hooks ---------------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct NamedPool {
        std::string Name;
        std::unique_ptr<Pool> Objects;
    };

    [[nodiscard]] Pool* FindPoolMutable(std::string_view entityName);
    // The pool `clone` came from, or nullptr.
    [[nodiscard]] Pool* PoolOf(const engine::Ref<engine::SceneObject>& clone);
    [[nodiscard]] Pool& RequirePool(std::string_view entityName);
    engine::SceneObject& Take(std::string_view entityName);
    engine::Task ReleaseLater(engine::Ref<engine::SceneObject> clone, std::uint64_t handOut, float delay);

    static engine::InstanceSlot<PoolManager> s_Instance;

    std::vector<EntityGroup> m_EntityGroups;
    // Pools in creation order (a handful; the status lines follow this order). Which pool
    // an object came from is asked of the pools themselves, so no second table can drift.
    std::vector<NamedPool> m_Pools;
    bool m_Dirty = false;
};

}  // namespace Tallowgate
