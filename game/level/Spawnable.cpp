// Placed objects: stored data, the run's movement and authoring on the grid.
#include "game/level/Spawnable.h"

#include "game/level/LevelManager.h"
#include "game/level/StoredDataError.h"
#include "game/level/StoredValue.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <cmath>
#include <optional>

namespace Tallowgate {

namespace {
// g × the nearest whole number of g-steps; a value halfway between two goes to the even one.
float OnGrid(float value, float gridSize)
{
    // With a grid of 0.5, 1.3 is 2.6 steps, rounded to 3, giving 1.5; 1.25 is 2.5 steps, rounded
    // to the even 2, giving 1.0. The caller must rule out a grid of 0.
    return gridSize * std::nearbyint(value / gridSize);
}
}  // namespace

// ---- Stored data ---------------------------------------------------------------------------

void Spawnable::SetScale(const glm::vec3& scale)
{
    GetTransform().SetLocalScale(scale);
}

std::vector<SpawnableObjectData> Spawnable::GetStoredDatas() const
{
    // All four settings are written even at their defaults, so reading the list back sets every
    // one of them.
    return {
        {std::string(k_XMoveKey), StoredValue::WriteBool(m_XMove)},
        {std::string(k_XMoveSpeedKey), StoredValue::WriteFloat(m_XMoveSpeed)},
        {std::string(k_ZMoveKey), StoredValue::WriteBool(m_ZMove)},
        {std::string(k_ZMoveSpeedKey), StoredValue::WriteFloat(m_ZMoveSpeed)},
    };
}

void Spawnable::SetStoredDatas(const std::vector<SpawnableObjectData>& datas)
{
    // Read everything first: a bad value leaves the object as it was.
    bool xMove = m_XMove;
    float xMoveSpeed = m_XMoveSpeed;
    bool zMove = m_ZMove;
    float zMoveSpeed = m_ZMoveSpeed;
    // Given XMoveSpeed "3" and then ZMove "maybe", the second entry throws while the 3 is still
    // only in a local, so m_XMoveSpeed keeps its old value.
    for (const SpawnableObjectData& data : datas) {
        if (data.Key == k_XMoveKey) {
            xMove = ReadStoredBool(data);
        } else if (data.Key == k_XMoveSpeedKey) {
            xMoveSpeed = ReadStoredFloat(data);
        } else if (data.Key == k_ZMoveKey) {
            zMove = ReadStoredBool(data);
        } else if (data.Key == k_ZMoveSpeedKey) {
            zMoveSpeed = ReadStoredFloat(data);
        }
    }
    // Nothing from here on can throw, so the four fields change together.
    m_XMove = xMove;
    m_XMoveSpeed = xMoveSpeed;
    m_ZMove = zMove;
    m_ZMoveSpeed = zMoveSpeed;
}

std::string_view Spawnable::StoredDataOwner() const
{
    return GetObject().Name();
}

bool Spawnable::ReadStoredBool(const SpawnableObjectData& data) const
{
    const std::optional<bool> value = StoredValue::ReadBool(data.Value);
    // Tests whether a value was read, not the value itself: a stored "False" passes and is
    // returned as false.
    if (!value) {
        throw StoredDataError(StoredDataOwner(), data.Key, data.Value, "True or False");
    }
    return *value;
}

float Spawnable::ReadStoredFloat(const SpawnableObjectData& data) const
{
    const std::optional<float> value = StoredValue::ReadFloat(data.Value);
    if (!value) {
        throw StoredDataError(StoredDataOwner(), data.Key, data.Value, "a finite decimal number such as 4.5");
    }
    return *value;
}

int Spawnable::ReadStoredInt(const SpawnableObjectData& data) const
{
    const std::optional<int> value = StoredValue::ReadInt(data.Value);
    // "4.5" is refused too, because ReadInt needs the whole text to be an integer.
    if (!value) {
        throw StoredDataError(StoredDataOwner(), data.Key, data.Value, "a whole number");
    }
    return *value;
}

// ---- Grid and definition -------------------------------------------------------------------

void Spawnable::SnapToGrid()
{
    if (!m_SnapToGrid || !m_LevelDefinition) {
        return;
    }
    const float gridSize = m_LevelDefinition->GridSize;
    if (!(gridSize > 0.0f)) {
        return;  // no grid to snap to (also a NaN size)
    }
    // Works from the saved position, not the transform, so callers must refresh m_Position first.
    // The result replaces it: 1.3 snapped to a grid of 1 becomes 1, and a later grid of 0.5 leaves
    // it at 1 instead of finding 1.5.
    const glm::vec3 snapped{OnGrid(m_Position.x, gridSize), m_Position.y, OnGrid(m_Position.z, gridSize)};
    GetTransform().SetPosition(snapped);
    m_Position = snapped;
    m_PreviousGridSize = gridSize;
    // The object has just been moved by this code; without the clear, FollowAuthoring would take
    // the snap for a new move.
    m_TransformWatch.Clear(GetTransform());
}

void Spawnable::SetLevelDefinition(std::shared_ptr<const LevelDefinition> levelDefinition)
{
    if (levelDefinition) {
        m_LevelDefinition = std::move(levelDefinition);
    }
}

void Spawnable::StopMove()
{
    // These are the same flags that GetStoredDatas writes, so data taken after a stop says False
    // for both.
    m_XMove = false;
    m_ZMove = false;
}

bool Spawnable::IsAuthoring() const
{
    const LevelManager* host = LevelManager::Of(GetWorld());
    // A world without a level manager counts as playing, so its objects move.
    return host != nullptr && host->IsAuthoring();
}

// ---- Hooks ---------------------------------------------------------------------------------

void Spawnable::Awake()
{
    LevelManager* host = LevelManager::Of(GetWorld());
    // Only an object without a parent is adopted, which leaves nested ones where they are. The
    // last test keeps the manager's own object from becoming its own child.
    if (host != nullptr && GetObject().Parent() == nullptr && &host->GetObject() != &GetObject()) {
        GetObject().SetParent(&host->GetObject(), true);
    }
}

void Spawnable::OnEnable()
{
    engine::Transform& transform = GetTransform();
    m_Position = transform.Position();
    m_TransformWatch.Clear(transform);
    // Move works on these copies and writes them back, so an x or z set elsewhere after this point
    // is overwritten once the object moves.
    m_XPos = m_Position.x;
    m_ZPos = m_Position.z;
    const LevelManager* host = LevelManager::Of(GetWorld());
    if (host != nullptr && host->GetLevelDefinition()) {
        // A level 10 wide gives 10 * 0.5 - 2 = 3, so x may run from -3 to 3.
        m_XMoveHalfWidth = host->GetLevelDefinition()->LevelWidth * 0.5f - k_XMoveMargin;
    }
    if (host != nullptr && host->IsAuthoring()) {
        // The definition must be set before the snap, which reads the grid size from it and does
        // nothing without one.
        SetLevelDefinition(host->GetLevelDefinition());
        SnapToGrid();
    }
}

void Spawnable::Update()
{
    if (IsAuthoring()) {
        FollowAuthoring();
        return;
    }
    Move(GetWorld().DeltaTime());
}

void Spawnable::Move(float dt)
{
    // An object with no movement leaves here before its transform is written.
    if (!m_XMove && !m_ZMove) {
        return;
    }
    if (m_ZMove && m_StartZMove) {
        m_ZPos += m_ZMoveSpeed * dt;
    }
    // An object with both movements waits for CheckZMove and then starts both at once; one that
    // only moves sideways starts immediately.
    if (m_XMove && (!m_ZMove || m_StartZMove)) {
        const float next = m_XPos + m_XMoveSpeed * static_cast<float>(m_XMoveDirection) * dt;
        // With a limit of 3, x at 2.95, speed 5 and dt 0.02, the next x would be 3.05. The
        // direction flips and the same frame's step goes the other way, to 2.85.
        if (std::abs(next) > m_XMoveHalfWidth) {
            m_XMoveDirection = -m_XMoveDirection;
        }
        m_XPos += m_XMoveSpeed * static_cast<float>(m_XMoveDirection) * dt;
    }
    engine::Transform& transform = GetTransform();
    // The height is read from the transform each time, so changes made to y by other code survive.
    transform.SetPosition({m_XPos, transform.Position().y, m_ZPos});
}

// While authored, an object that was moved keeps its new place (snapped when the level
// snaps) and its new scale; a changed grid re-snaps it.
void Spawnable::FollowAuthoring()
{
    if (!m_LevelDefinition) {
        return;
    }
    engine::Transform& transform = GetTransform();
    if (m_TransformWatch.HasChanged(transform)) {
        m_Position = transform.Position();
        // Cleared even when no snap follows, so one move is handled once and not again every
        // frame.
        m_TransformWatch.Clear(transform);
        if (m_LevelDefinition->SnapToGrid) {
            SnapToGrid();
        }
        // The base only writes back the scale the object has; the call is virtual, so an override
        // receives the new scale.
        SetScale(transform.LocalScale());
    } else if (m_PreviousGridSize != m_LevelDefinition->GridSize) {
        // A completed snap records the grid size it used, so this branch then rests until the size
        // changes again.
        SnapToGrid();
    }
}

}  // namespace Tallowgate
