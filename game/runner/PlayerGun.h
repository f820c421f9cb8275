// The shooting side of a gun: its damage, fire rate and range, derived from the gun's table
// row and its fitted attachments and changed by the gates of a run, and the firing itself:
// while shooting, one shot from the muzzle each time the shoot interval has passed.
#pragma once

#include "game/data/GunData.h"
#include "game/runner/BulletConfig.h"
#include "game/runner/Gun.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>  // Required for: the attachment shares

#include <cstdint>
#include <memory>
#include <span>

namespace Tallowgate {

class Bullet;
class DataManager;
class GunAttachment;
class IGunReloadStatus;
struct WeaponPerformanceEvent;

class PlayerGun : public engine::Component {
public:
    // Seconds between two shots at fire rate 0.
    static constexpr float kBaseShootInterval = 1.0f;
    // How much each point of fire rate shortens the interval: 1 / (1 + 0.08 × fire rate).
    static constexpr float k_FireRateStep = 0.08f;
    // The limits the gates keep the stats within.
    static constexpr float k_MinDamage = 1.0f;
    static constexpr float k_MinFireRate = 0.0f;
    static constexpr float k_MaxFireRate = 125.0f;
    static constexpr float k_MinRange = 6.0f;
    static constexpr float k_MaxRange = 40.0f;
    // Every gun fires its bullets at this speed.
    static constexpr float k_BulletSpeed = 20.0f;
    // The haptic pulse of a shot.
    static constexpr float k_PulseSeconds = 0.05f;

    // The editor sets the model, the default muzzle and (rarely) starting stats; a copy of
    // a live gun (the reload zone's) carries its current stats and table row.
    static void DeclareFields(engine::FieldList<PlayerGun>& f);

    // A new root instance of gun `id`'s template with its table row given to its PlayerGun
    // (stats at the base values), or null: no such gun, no template of its name, or a
    // template without a PlayerGun (logged; the instance is destroyed).
    static PlayerGun* Instantiate(DataManager& data, int id);

    // ---- Set-up -----------------------------------------------------------------------
    // The copy waiting in the reload zone: unloaded, colliders off, muzzle found afresh.
    void InitializePrepare();
    // The start of a run: shooting, loaded, interval recomputed, colliders on.
    void InitializeShoot();
    // Uses the runner's shared record from now on (the runner owns it and outlives its guns;
    // should it go first, the gun stops firing rather than read a record that is gone).
    void SetUpBulletConfig(BulletConfig& config);
    // Sets the stats from the attachment models of the slots, in slot order (null entries are
    // skipped), takes the last muzzle one of them brings and publishes the performance bars.
    void SetUpAttachments(std::span<GunAttachment* const> attachments);
    // The performance bars of the attachments last set up (each 0.1 when none were) and the
    // gun's income: what SetUpAttachments published, for a panel that opens afterwards.
    [[nodiscard]] WeaponPerformanceEvent Performance() const;
    // Enables or disables every collider of the gun and its active children.
    void SetCollisionActive(bool active);
    // Takes the muzzle from the gun's attachment models, the last one that brings one winning;
    // with none, the gun's own muzzle serves.
    void FindMuzzleTransform();

    // ---- Firing -----------------------------------------------------------------------
    // One bullet at the muzzle with this gun's speed, range and damage; null when the gun
    // has no muzzle or no bullet could be had.
    Bullet* SpawnOneBullet();
    // Fires once if the shoot interval has passed since the last shot (never catching up).
    void Shoot();
    // Recomputes the shoot interval from the fire rate.
    void UpdateShootInterval();

    // ---- Gates ------------------------------------------------------------------------
    // Adds to the damage, keeping it at 1 or more.
    void AddDamage(float value);
    // Adds to the fire rate, kept within 0 to 125, and recomputes the interval.
    void AddFireRate(float value);
    // Adds to the range, kept within 6 to 40.
    void AddRange(float value);

    // ---- Magazine ---------------------------------------------------------------------
    // Marks the magazine loaded or not and shows it on the model's reload look, if any.
    void SetMagazineLoaded(bool loaded);
    // Loaded again at the reload zone; the reload look plays its reload.
    void ReloadGun();
    // Whether the magazine counts as loaded (the reload zone reads and writes it).
    bool m_MagazineLoaded = false;

    // ---- Properties -------------------------------------------------------------------
    // The gun model, or null.
    [[nodiscard]] Gun* GetGun() const { return m_Gun.GetLive(); }
    // The model's magazine, or null.
    [[nodiscard]] Tallowgate::Magazine* Magazine() const;
    [[nodiscard]] float Damage() const { return m_Damage; }
    void SetDamage(float damage) { m_Damage = damage; }
    [[nodiscard]] float FireRate() const { return m_FireRate; }
    // Sets the fire rate as it is (no clamp) and recomputes the interval.
    void SetFireRate(float fireRate);
    [[nodiscard]] float Range() const { return m_Range; }
    void SetRange(float range) { m_Range = range; }
    [[nodiscard]] bool Shooting() const { return m_IsShooting; }
    void SetShooting(bool shooting) { m_IsShooting = shooting; }
    [[nodiscard]] const GunData& GetGunData() const { return m_GunData; }
    // Stores the row and resets damage, fire rate and range to its base values.
    void SetGunData(const GunData& data);
    // Takes the row and the stats `other` has now, as a fresh copy of it would (the shoot
    // interval is left for the set-up of a run): a copy made earlier catches up.
    void TakeStatsOf(const PlayerGun& other);
    [[nodiscard]] float ShootInterval() const { return m_ShootInterval; }
    // Where bullets leave the gun now: an attachment's muzzle, else the gun's own; or null.
    [[nodiscard]] engine::SceneObject* CurrentMuzzle() const;
    // The shared record in use, or null.
    [[nodiscard]] BulletConfig* GetBulletConfig() const;

    // ---- Hooks ------------------------------------------------------------------------
    void Awake() override { UpdateShootInterval(); }
    void Update() override;

private:
    [[nodiscard]] IGunReloadStatus* ReloadStatus() const;
    // Warns once per gun that it cannot fire, saying why.
    void WarnCannotFire(const char* why);
    void PulseOncePerFrame();
    void Recoil();

    GunData m_GunData;
    float m_Damage = 1.0f;
    float m_FireRate = 0.0f;
    float m_Range = 10.0f;
    engine::Ref<Gun> m_Gun;
    BulletConfig* m_BulletConfig = nullptr;
    std::weak_ptr<const int> m_BulletConfigLife;
    // The gun's own muzzle (editor-set) and the one its attachments bring; kept apart so that
    // taking the attachment off goes back to the gun's own.
    engine::Ref<engine::SceneObject> m_MuzzleTransform;
    engine::Ref<engine::SceneObject> m_AttachmentMuzzle;
    bool m_IsShooting = false;
    float m_ShootInterval = 1.0f;
    float m_ShootTime = 0.0f;
    bool m_WarnedCannotFire = false;
    // How far the attachments moved each stat from base to maximum (0 to 1): the bars.
    glm::vec3 m_AttachmentShare{0.0f};
};

}  // namespace Tallowgate
