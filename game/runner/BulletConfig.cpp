// Taking bullets of the current kind from their pools, making a pool on its first shot.
#include "game/runner/BulletConfig.h"

#include "engine/scene/FieldList.h"
#include "game/core/EntityGroup.h"
#include "game/core/PoolManager.h"
#include "game/runner/Bullet.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Tallowgate {

void BulletConfig::DeclareFields(engine::FieldList<BulletConfig>& f)
{
    f.Add("m_RegularBulletTemplate", &BulletConfig::m_RegularBulletTemplate)
        .Add("m_IncendiaryBulletTemplate", &BulletConfig::m_IncendiaryBulletTemplate)
        .Add("IsSplit", &BulletConfig::IsSplit)
        .Add("IsPenetration", &BulletConfig::IsPenetration)
        .Add("IsIncendiary", &BulletConfig::IsIncendiary);
}

// m_Life is left out of the list, so its default initialiser gives the copy a fresh token.
// m_Warned likewise starts false, so the copy can warn once itself.
BulletConfig::BulletConfig(const BulletConfig& other)
    : IsSplit(other.IsSplit),
      IsPenetration(other.IsPenetration),
      IsIncendiary(other.IsIncendiary),
      m_RegularBulletTemplate(other.m_RegularBulletTemplate),
      m_IncendiaryBulletTemplate(other.m_IncendiaryBulletTemplate)
{
}

BulletConfig& BulletConfig::operator=(const BulletConfig& other)
{
    // The life token stays this record's own: guns holding this record keep holding it.
    IsSplit = other.IsSplit;
    IsPenetration = other.IsPenetration;
    IsIncendiary = other.IsIncendiary;
    m_RegularBulletTemplate = other.m_RegularBulletTemplate;
    m_IncendiaryBulletTemplate = other.m_IncendiaryBulletTemplate;
    return *this;
}

// The returned bullet is placed but not yet flying: it counts as inactive until the caller calls
// Fire on it. IsSplit plays no part here, as one call yields one bullet.
Bullet* BulletConfig::SpawnBullet(const glm::vec3& position) const
{
    const std::string_view group = CurrentGroupName();
    const engine::TemplateRef& tpl = IsIncendiary ? m_IncendiaryBulletTemplate : m_RegularBulletTemplate;
    // Checked before the pool is used, so that below this point there is a manager and either a
    // pool or a template to make one from.
    if (!CanSpawn(group, tpl)) {
        return nullptr;
    }
    if (!PoolManager::PoolExist(group)) {
        // No group of the scene's pool manager serves this kind yet: the first shot makes it.
        PoolManager::AddEntityGroup(EntityGroup{std::string(group), tpl, k_PoolCapacity, {}});
    }
    engine::SceneObject& object = PoolManager::SpawnObject(group, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Bullet* bullet = object.GetComponent<Bullet>();
    if (bullet == nullptr) {
        // One flag covers all the failures of this record: after a warning about a missing
        // template, a missing component goes unreported too.
        if (!m_Warned) {
            spdlog::warn("BulletConfig: the '{}' template '{}' has no Bullet component; no bullets are fired",
                         group, object.Name());
            m_Warned = true;
        }
        PoolManager::ReleaseObject(object);
        return nullptr;
    }
    // Written on every spawn, for false as well as true, because a reused bullet still has the
    // mode of its last flight. Bullets already in the air keep the mode they were spawned with.
    bullet->SetPenetration(IsPenetration);
    return bullet;
}

bool BulletConfig::CanSpawn(std::string_view group, const engine::TemplateRef& tpl) const
{
    const bool hasManager = PoolManager::Instance() != nullptr;
    // An existing pool is enough without a template, which is needed only to create one. A group
    // set up in the scene therefore works with the template left empty.
    if (hasManager && (tpl || PoolManager::PoolExist(group))) {
        return true;
    }
    if (!m_Warned) {
        spdlog::warn("BulletConfig: cannot fire '{}' bullets: {}", group,
                     hasManager ? "the bullet template is not set" : "there is no pool manager");
        m_Warned = true;
    }
    return false;
}

}  // namespace Tallowgate
