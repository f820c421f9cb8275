// Obstacles: hit points, their label, bullet hits, death and the fall.
#include "game/level/Obstacle.h"

#include "game/level/TrackContact.h"
#include "game/runner/Bullet.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace Tallowgate {

// ---- Stored data ---------------------------------------------------------------------------

std::vector<SpawnableObjectData> Obstacle::GetStoredDatas() const
{
    std::vector<SpawnableObjectData> datas = Spawnable::GetStoredDatas();
    datas.push_back({std::string(k_StoredDataKeyValue), StoredValue::WriteFloat(m_Value)});
    return datas;
}

void Obstacle::SetStoredDatas(const std::vector<SpawnableObjectData>& datas)
{
    Spawnable::SetStoredDatas(datas);
    for (const SpawnableObjectData& data : datas) {
        // The loop doesn't stop at a match: if the key appears twice, the last value counts.
        if (data.Key == k_StoredDataKeyValue) {
            m_Value = ReadStoredFloat(data);  // as placed: no death check while building
            m_AuthoredValue = m_Value;
            UpdateValueText();
        }
    }
}

// ---- Hit points ----------------------------------------------------------------------------

std::string Obstacle::ValueTextOf(float value)
{
    // Rounding up keeps the label from showing 0 while hit points are left: 0.2 shows 1.
    return std::to_string(static_cast<long long>(std::ceil(value)));
}

void Obstacle::SetValue(float value)
{
    m_Value = std::max(value, 0.0f);
    // The label has to be written before OnDead, because UpdateValueText does nothing once the
    // obstacle is destroyed and the final 0 would not appear.
    UpdateValueText();
    if (m_Value <= 0.0f) {
        OnDead();
    }
}

void Obstacle::UpdateValueText()
{
    if (m_Destroyed) {
        return;
    }
    if (engine::TextLabel* label = m_ValueText.Get()) {
        label->SetText(ValueTextOf(m_Value));
    }
    // The previous swell is finished first, so quick hits don't build one swell on top of another.
    CompleteOwnTweens();
    engine::TweenSystem::Of(GetWorld()).PunchScale(GetTransform(), glm::vec3(k_PunchSize), k_PunchSeconds, 0, 1.0f);
}

void Obstacle::CompleteOwnTweens()
{
    engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(GetObject()), true);
}

void Obstacle::OnBulletHit(Bullet& bullet)
{
    if (m_Destroyed) {
        return;  // a second bullet of the killing step finds it dead already
    }
    // Only the first bullet to hit can trigger the z-move check, and only when m_ZMove is set.
    if (m_FirstHit) {
        m_FirstHit = false;
        if (m_ZMove) {
            CheckZMove();
        }
    }
    SetValue(m_Value - bullet.Damage());
    // Called after the damage has been read, as the hit may end the bullet.
    bullet.HitTarget();
}

bool Obstacle::Die()
{
    if (m_Destroyed) {
        return false;
    }
    // Movement and running tweens end before the flag and the collider change. The flag turns away
    // later calls, and the disabled collider stops further contacts.
    StopMove();
    CompleteOwnTweens();
    m_Destroyed = true;
    if (engine::Collider* collider = m_Collider.Get()) {
        collider->SetEnabled(false);
    }
    return true;
}

bool Obstacle::Fall()
{
    // Die comes first because it ends the object's own tweens; a fall started earlier would be
    // ended with them.
    if (!Die()) {
        return false;
    }
    // The object may be gone before the half-second fall completes, so the callback holds a Ref
    // and checks it, and captures the world instead of this.
    engine::Ref<engine::SceneObject> self = GetObject();
    engine::World& world = GetWorld();
    engine::TweenSystem::Of(world)
        .LocalRotate(GetTransform(), k_FallEuler, k_FallSeconds, engine::RotateMode::Shortest)
        .OnComplete([self, &world] {
            if (engine::SceneObject* object = self.Get()) {
                world.Destroy(*object);
            }
        });
    return true;
}

// ---- Hooks ---------------------------------------------------------------------------------

void Obstacle::Awake()
{
    Spawnable::Awake();
    m_Collider = GetComponent<engine::Collider>();
    m_AuthoredValue = m_Value;
    // Sets the text directly, not through UpdateValueText, so the block doesn't swell when it
    // appears.
    if (engine::TextLabel* label = m_ValueText.Get()) {
        label->SetText(ValueTextOf(m_Value));
    }
}

void Obstacle::OnDisable()
{
    if (engine::TextLabel* label = m_ValueText.Get()) {
        engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(label->GetObject()), true);
    }
}

void Obstacle::OnTriggerEnter(engine::Collider& other)
{
    // OnBulletHit checks for a dead obstacle itself; the runner's branch needs its own check, as
    // OnHitPlayer is free to be overridden.
    if (Bullet* bullet = FlyingBulletOf(other)) {
        OnBulletHit(*bullet);
    } else if (IsRunner(other) && !m_Destroyed) {
        OnHitPlayer();
    }
}

}  // namespace Tallowgate
