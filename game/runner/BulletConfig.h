// The bullet configuration of the runner, shared by every gun it carries: the templates of
// the two bullet kinds and the three modes that functional gates switch on. Bullets come
// from the pool of their kind, made on first use.
#pragma once

#include "engine/scene/FieldListFwd.h"
#include "game/core/Constant.h"

#include <glm/glm.hpp>  // Required for: positions

#include <memory>
#include <string_view>

namespace Tallowgate {

class Bullet;

class BulletConfig {
public:
    static constexpr std::string_view kRegularBulletGroupName = Constant::Pool::RegularBullet;
    static constexpr std::string_view kIncendiaryBulletGroupName = Constant::Pool::IncendiaryBullet;
    // Objects a bullet pool makes when a gun creates it.
    static constexpr int k_PoolCapacity = 10;

    static void DeclareFields(engine::FieldList<BulletConfig>& f);

    BulletConfig() = default;
    // A copy is a record of its own: guns that referred to the original do not follow it.
    BulletConfig(const BulletConfig& other);
    BulletConfig& operator=(const BulletConfig& other);
    ~BulletConfig() = default;

    // Every shot fires two diverging bullets.
    bool IsSplit = false;
    // Bullets pass through what they hit.
    bool IsPenetration = false;
    // Bullets come from the incendiary pool.
    bool IsIncendiary = false;

    // A bullet of the current kind from its pool at `position`, its penetration set from
    // this record; null (with one warning per record) when there is no pool manager or the
    // kind has no template.
    [[nodiscard]] Bullet* SpawnBullet(const glm::vec3& position) const;

    // The pool name of the kind bullets are now taken from.
    [[nodiscard]] std::string_view CurrentGroupName() const
    {
        return IsIncendiary ? kIncendiaryBulletGroupName : kRegularBulletGroupName;
    }

    // Lives as long as this record; guns hold it weakly to notice the record is gone.
    [[nodiscard]] std::weak_ptr<const int> LifeToken() const { return m_Life; }

    void SetRegularBulletTemplate(engine::TemplateRef tpl) { m_RegularBulletTemplate = tpl; }
    void SetIncendiaryBulletTemplate(engine::TemplateRef tpl) { m_IncendiaryBulletTemplate = tpl; }

private:
    [[nodiscard]] bool CanSpawn(std::string_view group, const engine::TemplateRef& tpl) const;

    engine::TemplateRef m_RegularBulletTemplate;
    engine::TemplateRef m_IncendiaryBulletTemplate;
    std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
    mutable bool m_Warned = false;
};

}  // namespace Tallowgate
