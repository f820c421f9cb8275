// The player gun: stat rules, firing at the shoot interval, recoil, haptics once a frame,
// and the hand-over to the model's reload look.
#include "game/runner/PlayerGun.h"

#include "engine/scene/FieldList.h"
#include "game/audio/SoundPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/DataManager.h"
#include "game/runner/Bullet.h"
#include "game/runner/Gun.h"
#include "game/runner/GunAttachment.h"
#include "game/runner/IGunReloadStatus.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

// A copy of a live gun carries its table row; templates never write one (the gun table does).
template <>
struct engine::FieldCodec<Tallowgate::GunData> {
    // Fails the load and leaves the row as it was; a row reaches a gun through SetGunData,
    // TakeStatsOf or the clone below.
    static void Load(const Json&, Tallowgate::GunData&, LoadContext& ctx)
    {
        ctx.Fail("the gun's table row comes from the gun table, not from a template");
    }
    static void Clone(const Tallowgate::GunData& s, Tallowgate::GunData& d, CloneContext&) { d = s; }
};

namespace Tallowgate {

namespace {
// The bars of the performance panel run from this much to full.
constexpr float k_BarFloor = 0.1f;
// A split shot's two bullets, about 9.46 degrees to either side of straight ahead.
const glm::vec3 k_SplitLeft = glm::normalize(glm::vec3(-1.0f, 0.0f, 6.0f));
const glm::vec3 k_SplitRight = glm::normalize(glm::vec3(1.0f, 0.0f, 6.0f));
const glm::vec3 k_Straight{0.0f, 0.0f, 1.0f};
// The recoil of the model at each shot.
const glm::vec3 k_RecoilPunch{0.0f, 0.0f, -0.2f};
constexpr float k_RecoilSeconds = 0.15f;
constexpr int k_RecoilVibrato = 1;
constexpr float k_RecoilElasticity = 1.0f;

// How far along the way from base to maximum a percentage sum moves a stat.
float Share(float percentSum)
{
    // A sum of 45 gives 0.45, while 130 is held at 1 and a negative sum at 0, so attachments alone
    // cannot push a stat past its maximum or below its base.
    return std::clamp(percentSum / 100.0f, 0.0f, 1.0f);
}

float Between(float base, float max, float share)
{
    // Plain interpolation without a clamp, so it relies on a share from 0 to 1: base 10, maximum
    // 30 and share 0.25 give 15.
    return base + (max - base) * share;
}
}  // namespace


void PlayerGun::DeclareFields(engine::FieldList<PlayerGun>& f)
{
    // The bullet record, attachment shares and attachment muzzle are not listed, so a copy gets
    // them from the set-up calls: InitializePrepare looks for the muzzle, SetUpBulletConfig and
    // SetUpAttachments bring the rest.
    f.Add("m_GunData", &PlayerGun::m_GunData)
        .Add("m_Damage", &PlayerGun::m_Damage)
        .Add("m_FireRate", &PlayerGun::m_FireRate)
        .Add("m_Range", &PlayerGun::m_Range)
        .Add("m_Gun", &PlayerGun::m_Gun)
        .Add("m_MuzzleTransform", &PlayerGun::m_MuzzleTransform);
}

// ---- Set-up -------------------------------------------------------------------------------

void PlayerGun::InitializePrepare()
{
    SetMagazineLoaded(false);
    SetCollisionActive(false);
    FindMuzzleTransform();
}

void PlayerGun::InitializeShoot()
{
    m_IsShooting = true;
    SetMagazineLoaded(true);
    // TakeStatsOf writes the fire rate without touching the interval, so without this call a gun
    // that caught up that way could start the run at an outdated rate.
    UpdateShootInterval();
    SetCollisionActive(true);
}

void PlayerGun::SetUpBulletConfig(BulletConfig& config)
{
    m_BulletConfig = &config;
    // The pointer alone cannot tell whether the record still exists; this weak token expires with
    // it, and GetBulletConfig checks it before handing the pointer out.
    m_BulletConfigLife = config.LifeToken();
}

void PlayerGun::SetUpAttachments(std::span<GunAttachment* const> attachments)
{
    float damagePercent = 0.0f;
    float fireRatePercent = 0.0f;
    float rangePercent = 0.0f;
    // Cleared first so that a muzzle from an earlier set of attachments does not linger when none
    // of the new ones brings its own.
    m_AttachmentMuzzle.Reset();
    for (const GunAttachment* attachment : attachments) {
        if (attachment == nullptr) {
            continue;
        }
        damagePercent += attachment->Data().DamagePercent;
        fireRatePercent += attachment->Data().FireRatePercent;
        rangePercent += attachment->Data().RangePercent;
        if (engine::SceneObject* muzzle = attachment->MuzzleTransform()) {
            m_AttachmentMuzzle = muzzle;
        }
    }
    // Percentages are summed over the attachments before the clamp: two damage attachments of 60
    // and 70 make 130, which counts as a share of 1.
    m_AttachmentShare = {Share(damagePercent), Share(fireRatePercent), Share(rangePercent)};
    // The three stats are computed anew from the table row, so whatever gates added before this
    // call is lost; an empty span puts them back at base.
    m_Damage = Between(m_GunData.BaseDamage, m_GunData.MaxBaseDamage, m_AttachmentShare.x);
    SetFireRate(Between(m_GunData.BaseFireRate, m_GunData.MaxBaseFireRate, m_AttachmentShare.y));
    m_Range = Between(m_GunData.BaseRange, m_GunData.MaxBaseRange, m_AttachmentShare.z);
    // Comes last because Performance reads the shares stored above.
    EventManager::Instance().Broadcast(Performance());
}

WeaponPerformanceEvent PlayerGun::Performance() const
{
    // Built from the attachment shares and not from the live stats, so gates do not move the bars.
    // A share of 0.5 shows as 0.1 + 0.9 × 0.5 = 0.55.
    return WeaponPerformanceEvent{
        .Damage = Between(k_BarFloor, 1.0f, m_AttachmentShare.x),
        .FireRate = Between(k_BarFloor, 1.0f, m_AttachmentShare.y),
        .Range = Between(k_BarFloor, 1.0f, m_AttachmentShare.z),
        .Income = m_GunData.Income,
    };
}

void PlayerGun::SetCollisionActive(bool active)
{
    GetObject().ForEachComponentInChildren<engine::Collider>(
        [active](engine::Collider& collider) { collider.SetEnabled(active); });
}

void PlayerGun::FindMuzzleTransform()
{
    m_AttachmentMuzzle.Reset();
    GetObject().ForEachComponentInChildren<GunAttachment>([this](const GunAttachment& attachment) {
        if (engine::SceneObject* muzzle = attachment.MuzzleTransform()) {
            m_AttachmentMuzzle = muzzle;
        }
    });
}

// ---- Firing -------------------------------------------------------------------------------

Bullet* PlayerGun::SpawnOneBullet()
{
    engine::SceneObject* muzzle = CurrentMuzzle();
    BulletConfig* config = GetBulletConfig();
    // Checked here as well as in Shoot, because this method is public and can be called on its
    // own.
    if (muzzle == nullptr || config == nullptr) {
        WarnCannotFire(config == nullptr ? "it has no bullet configuration" : "it has no muzzle");
        return nullptr;
    }
    Bullet* bullet = config->SpawnBullet(muzzle->GetTransform().Position());
    if (bullet == nullptr) {
        return nullptr;
    }
    // Copied now: a gate passed while the bullet flies does not change it.
    bullet->SetSpeed(k_BulletSpeed);
    bullet->SetMaxDistance(m_Range);
    bullet->SetDamage(m_Damage);
    return bullet;
}

void PlayerGun::Shoot()
{
    const float now = GetWorld().Time();
    if (now - m_ShootTime < m_ShootInterval) {
        return;
    }
    const BulletConfig* config = GetBulletConfig();
    if (CurrentMuzzle() == nullptr || config == nullptr) {
        // Content without a muzzle, or a gun no runner has taken over: no shot, no buzz.
        WarnCannotFire(config == nullptr ? "it has no bullet configuration" : "it has no muzzle");
        // Leaves before the shot time is stamped, so a shooting gun tries again every update and
        // fires as soon as both muzzle and record are there.
        return;
    }
    PulseOncePerFrame();
    SoundPlayer::Of(GetWorld()).Play(SoundEffect::Shot);
    // Stamped with the current time rather than advanced by one interval, so the overshoot of a
    // frame is dropped: an interval of 0.5 s with frames of 0.2 s gives a shot every 0.6 s.
    m_ShootTime = now;
    Bullet* first = SpawnOneBullet();
    if (config->IsSplit) {
        // Both bullets of a split shot carry the full damage and range and share one interval and
        // one sound. Each is checked for null separately, so one still flies if the other could
        // not be had.
        Bullet* second = SpawnOneBullet();
        if (first != nullptr) {
            first->Fire(k_SplitLeft);
        }
        if (second != nullptr) {
            second->Fire(k_SplitRight);
        }
    } else if (first != nullptr) {
        first->Fire(k_Straight);
    }
    // Runs even when no bullet was spawned, as do the pulse, the sound and the time stamp.
    Recoil();
}

void PlayerGun::UpdateShootInterval()
{
    // Rate 0 gives 1 s, 25 gives 1 / 3 s and 125 gives 1 / 11, about 0.09 s. The rate must stay
    // above -12.5, where the divisor reaches zero; AddFireRate keeps it at 0 or more, but
    // SetFireRate takes any value.
    m_ShootInterval = kBaseShootInterval / (1.0f + k_FireRateStep * m_FireRate);
}

void PlayerGun::PulseOncePerFrame()
{
    // The phone buzzes once a frame, not once per gun of the line-up: the haptics drop the rest.
    (void)GetWorld().Services().Get<engine::Haptics>().Pulse(k_PulseSeconds);
}

void PlayerGun::Recoil()
{
    Gun* gun = GetGun();
    if (gun == nullptr) {
        return;
    }
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    engine::Transform& model = gun->GetTransform();
    // At high fire rates the next shot comes before the 0.15 s punch is over (about 0.09 s at rate
    // 125), so the running tween is ended first and punches do not pile up on the model.
    tweens.Kill(engine::TweenTarget::Of(model), true);
    tweens.PunchPosition(model, k_RecoilPunch, k_RecoilSeconds, k_RecoilVibrato, k_RecoilElasticity);
}

void PlayerGun::WarnCannotFire(const char* why)
{
    if (m_WarnedCannotFire) {
        return;
    }
    // Nothing resets this flag, so just the first reason is logged, even if the gun later cannot
    // fire for the other one.
    m_WarnedCannotFire = true;
    spdlog::warn("PlayerGun on '{}': no shot fired: {}", GetObject().Name(), why);
}

// ---- Gates --------------------------------------------------------------------------------

void PlayerGun::AddDamage(float value)
{
    // There is a floor but no ceiling: damage 4 with -10 becomes 1, while gains may go past the
    // table's maximum.
    m_Damage = std::max(m_Damage + value, k_MinDamage);
}

void PlayerGun::AddFireRate(float value)
{
    // The clamp works on the sum, so 120 + 10 stops at 125, and a higher rate set directly through
    // SetFireRate drops to 125 at the next gate.
    SetFireRate(std::clamp(m_FireRate + value, k_MinFireRate, k_MaxFireRate));
}

void PlayerGun::AddRange(float value)
{
    // Limits are the fixed ones, not the table row's: 38 + 5 becomes 40, and a range below 6 is
    // lifted to 6 even by adding 0.
    m_Range = std::clamp(m_Range + value, k_MinRange, k_MaxRange);
}

// ---- Magazine -----------------------------------------------------------------------------

void PlayerGun::SetMagazineLoaded(bool loaded)
{
    // Stored before the look is sought, so the state is right even for a gun with no model or no
    // reload look.
    m_MagazineLoaded = loaded;
    IGunReloadStatus* status = ReloadStatus();
    if (status == nullptr) {
        return;
    }
    if (loaded) {
        status->SetPlayerStatus();
    } else {
        status->SetNotLoadStatus();
    }
}

void PlayerGun::ReloadGun()
{
    // Sets the flag directly instead of calling SetMagazineLoaded, which would put the look into
    // its player status rather than start the reload.
    m_MagazineLoaded = true;
    if (IGunReloadStatus* status = ReloadStatus()) {
        status->StartReloadAction({});
    }
}

IGunReloadStatus* PlayerGun::ReloadStatus() const
{
    const Gun* gun = GetGun();
    // The look is sought on the gun model's object, not on the object this component sits on.
    return gun != nullptr ? gun->GetObject().GetComponent<IGunReloadStatus>() : nullptr;
}

// ---- Properties ---------------------------------------------------------------------------

Magazine* PlayerGun::Magazine() const
{
    const Gun* gun = GetGun();
    return gun != nullptr ? gun->Magazine() : nullptr;
}

void PlayerGun::SetFireRate(float fireRate)
{
    m_FireRate = fireRate;
    UpdateShootInterval();
}

void PlayerGun::SetGunData(const GunData& data)
{
    // The attachment shares are left alone, so Performance keeps reporting the old bars until
    // SetUpAttachments runs again.
    m_GunData = data;
    m_Damage = data.BaseDamage;
    SetFireRate(data.BaseFireRate);
    m_Range = data.BaseRange;
}

void PlayerGun::TakeStatsOf(const PlayerGun& other)
{
    m_GunData = other.m_GunData;
    m_Damage = other.m_Damage;
    m_FireRate = other.m_FireRate;
    m_Range = other.m_Range;
}

engine::SceneObject* PlayerGun::CurrentMuzzle() const
{
    // A fitted muzzle that has been destroyed is no longer live, so firing falls back to the gun's
    // own without any reset.
    if (engine::SceneObject* fitted = m_AttachmentMuzzle.GetLive()) {
        return fitted;
    }
    return m_MuzzleTransform.GetLive();
}

BulletConfig* PlayerGun::GetBulletConfig() const
{
    // Read the record through this method, not through m_BulletConfig, which may dangle once the
    // token has expired.
    return m_BulletConfigLife.expired() ? nullptr : m_BulletConfig;
}

void PlayerGun::Update()
{
    if (m_IsShooting) {
        Shoot();
    }
}

PlayerGun* PlayerGun::Instantiate(DataManager& data, int id)
{
    const std::optional<GunData> gun = data.FindGunData(id);
    // The template is looked up only when the table has a row for the id, so either one missing
    // ends in the same null return.
    const engine::Template* tpl = gun ? data.GetGunTemplate(id) : nullptr;
    if (tpl == nullptr) {
        return nullptr;
    }
    engine::SceneObject& object = engine::Instantiate(data.GetWorld(), *tpl);
    PlayerGun* playerGun = object.GetComponent<PlayerGun>();
    if (playerGun == nullptr) {
        spdlog::error("DataManager: the template '{}' ({}) of gun {} has no PlayerGun; no gun is made", tpl->name,
                      tpl->file, id);
        // The instance is already in the world at this point, so it has to be destroyed or it
        // would stay there without an owner.
        data.GetWorld().Destroy(object);
        return nullptr;
    }
    // Done after instantiation, so the row's base values replace any starting stats the template
    // set.
    playerGun->SetGunData(*gun);
    return playerGun;
}

}  // namespace Tallowgate
