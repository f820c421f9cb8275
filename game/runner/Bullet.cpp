// A bullet's flight: straight motion integrated each frame, the end of the flight on its
// range or a hit, once per flight.
#include "game/runner/Bullet.h"

#include "engine/scene/FieldList.h"
#include "game/audio/SoundPlayer.h"
#include "game/core/PoolManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Tallowgate {

void Bullet::DeclareFields(engine::FieldList<Bullet>& f)
{
    f.Add("m_Damage", &Bullet::m_Damage).Add("m_Speed", &Bullet::m_Speed).Add("m_MaxDistance", &Bullet::m_MaxDistance);
}

namespace {
// A direction shorter than this has no meaningful heading; the bullet then stands still.
constexpr float k_MinDirectionLength = 0.00001f;
}

void Bullet::Fire(const glm::vec3& direction)
{
    const float length = glm::length(direction);
    m_FlyDirect = length < k_MinDirectionLength ? glm::vec3(0.0f) : direction / length;
    m_IsActive = true;
    m_Pos = GetTransform().Position();
    m_StartPositionZ = m_Pos.z;
}

void Bullet::HitTarget()
{
    if (!m_IsActive) {
        return;
    }
    SoundPlayer::Of(GetWorld()).Play(SoundEffect::Hit);
    if (!m_IsPenetration) {
        Destory();
    }
}

void Bullet::Destory()
{
    if (!m_IsActive) {
        return;
    }
    m_IsActive = false;
    PoolManager::ReleaseObject(GetObject());
}

void Bullet::Update()
{
    if (!m_IsActive) {
        return;
    }
    m_Pos += m_FlyDirect * (m_Speed * GetWorld().DeltaTime());
    GetTransform().SetPosition(m_Pos);
    // Only the distance along the track counts, so a split bullet flies a little farther.
    if (m_Pos.z - m_StartPositionZ > m_MaxDistance) {
        Destory();
    }
}

}  // namespace Tallowgate
