// The base of every object placed on a runner track (gates, obstacles, targets, pickups,
// belt pieces, clips). It gives the object its sideways and forward movement during the
// run, its snapping to the level's grid while the level is authored, and the reading and
// writing of its stored data.
//
// Life of a placed object: created from its template (Awake: it moves under the level's
// root), enabled (OnEnable: its position is saved and its movement starts from there), then
// the level build sets its scale and applies its stored data. Movement runs from the first
// frame; forward movement waits until a subclass triggers it (CheckZMove).
#pragma once

#include "game/level/LevelDefinition.h"
#include "game/level/SpawnableObjectData.h"
#include "game/level/StoredDataError.h"
#include "game/level/StoredValue.h"
#include "game/level/TransformWatch.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

#include <glm/glm.hpp>  // Required for: positions and scales

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Tallowgate {

class Spawnable : public engine::Component {
public:
    // The keys every placed object stores, in written order.
    static constexpr std::string_view k_XMoveKey = "XMove";
    static constexpr std::string_view k_XMoveSpeedKey = "XMoveSpeed";
    static constexpr std::string_view k_ZMoveKey = "ZMove";
    static constexpr std::string_view k_ZMoveSpeedKey = "ZMoveSpeed";
    // Sideways movers keep this far inside each half of the track.
    static constexpr float k_XMoveMargin = 2.0f;

    static void DeclareFields(engine::FieldList<Spawnable>& f) { DeclareBaseFields(f); }

    // ---- Properties -------------------------------------------------------------------
    // The position saved when the object was enabled, snapped or moved in authoring.
    [[nodiscard]] const glm::vec3& SavedPosition() const { return m_Position; }
    [[nodiscard]] bool XMove() const { return m_XMove; }
    [[nodiscard]] bool ZMove() const { return m_ZMove; }
    [[nodiscard]] float XMoveSpeed() const { return m_XMoveSpeed; }
    [[nodiscard]] float ZMoveSpeed() const { return m_ZMoveSpeed; }
    [[nodiscard]] bool ZMoveStarted() const { return m_StartZMove; }
    [[nodiscard]] int XMoveDirection() const { return m_XMoveDirection; }
    [[nodiscard]] float XMoveHalfWidth() const { return m_XMoveHalfWidth; }
    [[nodiscard]] const std::shared_ptr<const LevelDefinition>& GetLevelDefinition() const { return m_LevelDefinition; }

    // ---- Operations -------------------------------------------------------------------
    // Sets the object's local scale.
    virtual void SetScale(const glm::vec3& scale);
    // The object's stored data, newly listed: the movement keys (subclasses add theirs).
    [[nodiscard]] virtual std::vector<SpawnableObjectData> GetStoredDatas() const;
    // Applies stored data in list order, the later of two equal keys winning; keys the
    // object does not know are ignored and absent ones keep the template's value. Throws a
    // StoredDataError at the first value that does not read, leaving every field as it was
    // (so the template's values stand). A subclass reads its own keys the same way.
    virtual void SetStoredDatas(const std::vector<SpawnableObjectData>& datas);
    // Clears per-run state; the base has none.
    virtual void ResetSpawnable() {}
    // Moves the saved position onto the definition's grid (x and z; y stays). Nothing
    // happens without a definition, for an object that does not snap, or for a grid of 0 or
    // less.
    virtual void SnapToGrid();
    // The definition the object is edited in; none keeps the one it has.
    void SetLevelDefinition(std::shared_ptr<const LevelDefinition> levelDefinition);
    // Starts the forward movement (of an object that has it).
    void CheckZMove() { m_StartZMove = true; }
    // Stops all movement for good.
    void StopMove();

    // ---- Hooks ------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void Update() override;

protected:
    template <class Self>
    static void DeclareBaseFields(engine::FieldList<Self>& f)
    {
        f.Add("m_SnapToGrid", &Spawnable::m_SnapToGrid)
            .Add("m_XMove", &Spawnable::m_XMove)
            .Add("m_ZMove", &Spawnable::m_ZMove)
            .Add("m_XMoveSpeed", &Spawnable::m_XMoveSpeed)
            .Add("m_ZMoveSpeed", &Spawnable::m_ZMoveSpeed);
    }

    // True while the level of this object's world is open for authoring, not playing.
    [[nodiscard]] bool IsAuthoring() const;
    // The name stored-data errors give for this object.
    [[nodiscard]] std::string_view StoredDataOwner() const;
    // The value of `data` in its form; a StoredDataError naming this object, the key and the
    // value when it does not read.
    [[nodiscard]] bool ReadStoredBool(const SpawnableObjectData& data) const;
    [[nodiscard]] float ReadStoredFloat(const SpawnableObjectData& data) const;
    [[nodiscard]] int ReadStoredInt(const SpawnableObjectData& data) const;
    template <typename E>
    [[nodiscard]] E ReadStoredEnum(const SpawnableObjectData& data, std::span<const StoredEnumName<E>> names) const
    {
        const std::optional<E> value = StoredValue::ReadEnum<E>(data.Value, names);
        if (!value) {
            throw StoredDataError(StoredDataOwner(), data.Key, data.Value, "the name of a member or its number");
        }
        return *value;
    }

    bool m_XMove = false;
    bool m_ZMove = false;
    float m_XMoveSpeed = 5.0f;
    float m_ZMoveSpeed = 4.0f;

private:
    void Move(float dt);
    void FollowAuthoring();

    std::shared_ptr<const LevelDefinition> m_LevelDefinition;
    glm::vec3 m_Position{0.0f};
    float m_PreviousGridSize = 0.0f;
    bool m_SnapToGrid = true;
    float m_XPos = 0.0f;
    float m_ZPos = 0.0f;
    int m_XMoveDirection = 1;
    float m_XMoveHalfWidth = 0.0f;
    bool m_StartZMove = false;
    TransformWatch m_TransformWatch;
};

}  // namespace Tallowgate
