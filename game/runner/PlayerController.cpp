// The runner's motion, its guns and the changes gates and targets make to it. While the run
// moves, x and z of the runner's transform are owned by m_XPos and m_ZPos; whatever else
// moves the runner (the hand-over past the reload zone, a knock-back, a reset) writes them too.
#include "game/runner/PlayerController.h"

#include "engine/scene/FieldList.h"
#include "game/runner/CameraManager.h"
#include "game/runner/PlayerGun.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace Tallowgate {

void PlayerController::DeclareFields(engine::FieldList<PlayerController>& f)
{
    f.Add("m_HorizontalSpeedFactor", &PlayerController::m_HorizontalSpeedFactor)
        .Add("m_Speed", &PlayerController::m_Speed)
        .Add("m_MaxXPosition", &PlayerController::m_MaxXPosition)
        .Add("m_GunMount", &PlayerController::m_GunMount)
        .Add("m_BulletConfig", &PlayerController::m_BulletConfig);
}

namespace {
constexpr const char* k_NoWidthMessage =
    "Player cannot move because SetMaxXPosition has never been called or Level Width is 0. If you are in the "
    "LevelEditor scene, ensure a level has been loaded in the LevelEditor Window!";
// The damage estimate weighs each gun's range in units of this many world units.
constexpr float k_RangeUnit = 5.0f;
}  // namespace

template <typename Fn>
void PlayerController::ForEachGun(Fn&& fn) const
{
    for (const engine::Ref<PlayerGun>& ref : m_PlayerGuns) {
        if (PlayerGun* gun = ref.GetLive()) {
            fn(*gun);
        }
    }
}

// ---- Hooks ------------------------------------------------------------------------------

void PlayerController::Awake()
{
    if (s_Instance.Claim(*this)) {
        Initialize();
    }
}

void PlayerController::OnDestroy()
{
    s_Instance.Release(*this);
}

void PlayerController::Update()
{
    if (!m_Move) {
        return;
    }
    const float step = GetWorld().DeltaTime() * (m_Speed + m_AdditionalSpeed);
    m_ZPos += step;
    if (m_HasInput) {
        m_XPos += LateralStep(step);
    }
    engine::Transform& transform = GetTransform();
    transform.SetPosition({m_XPos, transform.Position().y, m_ZPos});
}

float PlayerController::LateralStep(float step) const
{
    // The per-frame catch-up rate and the per-frame limit are the same h, so steering gets
    // faster with the forward speed, conveyors included.
    const float h = std::max(step * m_HorizontalSpeedFactor, 0.0f);
    const float aim = m_XPos + (m_TargetPosition - m_XPos) * std::clamp(h, 0.0f, 1.0f);
    return std::clamp(aim - m_XPos, -h, h);
}

// ---- Properties -------------------------------------------------------------------------

PlayerGun* PlayerController::MainGun() const
{
    return m_MainGun.GetLive();
}

void PlayerController::SetMainGun(PlayerGun* gun)
{
    m_MainGun = gun;
}

std::vector<PlayerGun*> PlayerController::PlayerGuns() const
{
    std::vector<PlayerGun*> guns;
    ForEachGun([&guns](PlayerGun& gun) { guns.push_back(&gun); });
    return guns;
}

std::size_t PlayerController::GunCount() const
{
    std::size_t count = 0;
    ForEachGun([&count](PlayerGun&) { ++count; });
    return count;
}

engine::SceneObject& PlayerController::GunMount() const
{
    engine::SceneObject* mount = m_GunMount.GetLive();
    return mount ? *mount : GetObject();
}

// ---- Set-up -----------------------------------------------------------------------------

void PlayerController::Initialize()
{
    m_StartPosition = GetTransform().Position();
    m_XPos = m_StartPosition.x;
    m_ZPos = m_StartPosition.z;
    m_PlayerGuns.clear();
    // The main gun and the reload zone's five, so that taking them mid-run allocates nothing.
    constexpr std::size_t k_GunsReserved = 8;
    m_PlayerGuns.reserve(k_GunsReserved);
}

void PlayerController::SetUpMainGun(engine::SceneObject& gun)
{
    PlayerGun* playerGun = gun.GetComponent<PlayerGun>();
    if (!playerGun) {
        spdlog::warn("PlayerController.SetUpMainGun: '{}' has no PlayerGun; the runner keeps its gun", gun.Name());
        return;
    }
    m_MainGun = playerGun;
    gun.SetParent(&GunMount(), true);
    engine::TweenSystem::Of(GetWorld())
        .LocalJump(gun.GetTransform(), glm::vec3(0.0f), k_MountJumpHeight, 1, k_MountJumpSeconds)
        .SetEase(engine::Ease::Linear);
    playerGun->SetUpBulletConfig(m_BulletConfig);
}

void PlayerController::SetMaxXPosition(float levelWidth)
{
    m_MaxXPosition = levelWidth * k_HalfWidth;
}

// ---- Steering ---------------------------------------------------------------------------

void PlayerController::SetDeltaPosition(float normalizedDeltaPosition)
{
    if (m_MaxXPosition == 0.0f) {
        spdlog::error("{}", k_NoWidthMessage);
    }
    // A negative width from content must not turn the clamp inside out.
    const float limit = std::abs(m_MaxXPosition);
    m_TargetPosition = std::clamp(m_TargetPosition + 2.0f * limit * normalizedDeltaPosition, -limit, limit);
    m_HasInput = true;
}

void PlayerController::CancelMovement()
{
    m_HasInput = false;
}

void PlayerController::SetAdditionalMoveSpeed(float speed)
{
    m_AdditionalSpeed = speed;
}

// ---- Run states -------------------------------------------------------------------------

void PlayerController::StartRun()
{
    m_StartRun = true;
    m_Move = true;
    m_WaitingAtReloadZone = false;
    PlayerGun* main = MainGun();
    if (main) {
        main->InitializeShoot();
    } else {
        spdlog::warn("PlayerController.StartRun: the runner has no main gun; it runs without shooting");
    }
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->FollowPlayer(false);
    }
    // Guns left from an earlier run go; the main gun alone starts.
    ForEachGun([this, main](PlayerGun& gun) {
        if (&gun != main) {
            GetWorld().Destroy(gun.GetObject());
        }
    });
    m_PlayerGuns.clear();
    if (main) {
        m_PlayerGuns.emplace_back(main);
    }
}

void PlayerController::StopAll()
{
    EndKnockBack();
    m_Move = false;
    m_WaitingAtReloadZone = false;
    ForEachGun([](PlayerGun& gun) {
        gun.SetShooting(false);
        gun.SetCollisionActive(false);
    });
}

void PlayerController::ArrivedReloadZone()
{
    EndKnockBack();
    m_Move = false;
    m_WaitingAtReloadZone = true;
    if (PlayerGun* main = MainGun()) {
        main->SetShooting(false);
    }
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->FollowReloadZone();
    }
}

void PlayerController::ContinueRun()
{
    m_Move = true;
    m_WaitingAtReloadZone = false;
    ForEachGun([](PlayerGun& gun) {
        gun.SetShooting(true);
        gun.SetCollisionActive(true);
    });
}

void PlayerController::ResetPlayer()
{
    EndKnockBack();
    GetTransform().SetPosition(m_StartPosition);
    m_HasInput = false;
    m_StartRun = false;
    m_Move = false;
    m_WaitingAtReloadZone = false;
    m_XPos = m_StartPosition.x;
    m_ZPos = m_StartPosition.z;
    m_TargetPosition = 0.0f;
    m_AdditionalSpeed = 0.0f;
    // Every gun stops, the line-up's too, so none fires while the next run waits to start.
    if (PlayerGun* main = MainGun()) {
        main->SetShooting(false);
    }
    ForEachGun([](PlayerGun& gun) { gun.SetShooting(false); });
}

// ---- The line-up ------------------------------------------------------------------------

void PlayerController::SetUpGuns(std::span<PlayerGun* const> guns)
{
    const PlayerGun* main = MainGun();
    if (!main) {
        spdlog::warn("PlayerController.SetUpGuns: the runner has no main gun to copy stats from; {} guns not taken",
                     guns.size());
        return;
    }
    for (PlayerGun* gun : guns) {
        if (!gun) {
            continue;
        }
        gun->SetGunData(main->GetGunData());
        gun->SetDamage(main->Damage());
        gun->SetFireRate(main->FireRate());
        gun->SetRange(main->Range());
        gun->SetUpBulletConfig(m_BulletConfig);
        m_PlayerGuns.insert(m_PlayerGuns.begin(), engine::Ref<PlayerGun>(gun));
    }
}

void PlayerController::SetUpContinuePos(const glm::vec3& position)
{
    PruneGuns();
    PlayerGun* main = MainGun();
    // The main gun stays where it was while the runner jumps ahead.
    const glm::vec3 mainGunPosition = main ? main->GetTransform().Position() : glm::vec3(0.0f);
    GetTransform().SetPosition(position);
    if (main) {
        main->GetTransform().SetPosition(mainGunPosition);
    }
    m_XPos = position.x;
    m_ZPos = position.z;
    m_TargetPosition = 0.0f;
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->FollowPlayer(true);
    }
    if (main && !m_PlayerGuns.empty()) {
        std::erase(m_PlayerGuns, engine::Ref<PlayerGun>(main));
        if (m_PlayerGuns.empty()) {
            // Handing over without a new gun would leave the runner with none.
            spdlog::warn("PlayerController.SetUpContinuePos: no reloaded gun was handed over; the main gun stays");
            m_PlayerGuns.emplace_back(main);
        } else {
            GetWorld().Destroy(main->GetObject());
            m_MainGun = m_PlayerGuns.front();
        }
    }
    UpdateGunsPosition();
}

void PlayerController::UpdateGunsPosition()
{
    PruneGuns();
    const float count = static_cast<float>(m_PlayerGuns.size());
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    engine::SceneObject& mount = GunMount();
    for (std::size_t i = 0; i < m_PlayerGuns.size(); ++i) {
        PlayerGun* gun = m_PlayerGuns[i].Get();
        gun->GetObject().SetParent(&mount, true);
        const float x = -k_GunSpacing * (count - 1.0f) / 2.0f + k_GunSpacing * static_cast<float>(i);
        tweens.LocalJump(gun->GetTransform(), {x, 0.0f, 0.0f}, k_LineUpJumpHeight, 1, k_LineUpJumpSeconds);
    }
}

void PlayerController::PruneGuns()
{
    std::erase_if(m_PlayerGuns, [](const engine::Ref<PlayerGun>& gun) { return gun.GetLive() == nullptr; });
}

// ---- Gates and targets ------------------------------------------------------------------

void PlayerController::AddDamage(float value)
{
    ForEachGun([value](PlayerGun& gun) { gun.AddDamage(value); });
}

void PlayerController::AddFireRate(float value)
{
    ForEachGun([value](PlayerGun& gun) { gun.AddFireRate(value); });
}

void PlayerController::AddRange(float value)
{
    ForEachGun([value](PlayerGun& gun) { gun.AddRange(value / k_RangeGateDivisor); });
}

void PlayerController::BulletSplit()
{
    m_BulletConfig.IsSplit = true;
}

void PlayerController::BulletChangePenetration()
{
    m_BulletConfig.IsPenetration = true;
}

void PlayerController::BulletChangeIncendiary()
{
    m_BulletConfig.IsIncendiary = true;
}

void PlayerController::KnockBack()
{
    // A second target during the jump, or one touched while waiting or stopped, does nothing:
    // only a running runner can be thrown back.
    if (!m_Move || m_KnockedBack) {
        return;
    }
    m_Move = false;
    m_ZPos -= k_KnockBackDistance;
    m_KnockedBack = true;
    const glm::vec3 landing{m_XPos, m_StartPosition.y, m_ZPos};
    m_KnockBackJump = engine::TweenSystem::Of(GetWorld())
                          .Jump(GetTransform(), landing, k_KnockBackHeight, 1, k_KnockBackSeconds)
                          .OnComplete([self = engine::Ref<PlayerController>(this)] {
                              if (PlayerController* player = self.Get()) {
                                  player->OnKnockBackLanded();
                              }
                          });
}

void PlayerController::OnKnockBackLanded()
{
    // A knock-back ended early (game over, reload zone, reset) no longer owns the runner's
    // motion: its landing must not set the runner going again.
    if (!m_KnockedBack) {
        return;
    }
    m_KnockedBack = false;
    m_Move = true;
}

void PlayerController::EndKnockBack()
{
    if (!m_KnockedBack) {
        return;
    }
    m_KnockedBack = false;
    m_KnockBackJump.Kill(true);  // lands at once; the landing no longer resumes the run
    m_KnockBackJump.Reset();
}

float PlayerController::GetPosibleMaxDamage() const
{
    const PlayerGun* main = MainGun();
    if (!main) {
        spdlog::warn("PlayerController.GetPosibleMaxDamage: the runner has no main gun; the estimate is 0");
        return 0.0f;
    }
    std::size_t guns = 0;
    ForEachGun([&guns](PlayerGun&) { ++guns; });
    return main->Damage() * static_cast<float>(guns) / main->ShootInterval() * (main->Range() / k_RangeUnit);
}

}  // namespace Tallowgate
