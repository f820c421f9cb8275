// Bonus blocks: their number, their money, bullet hits and the runner running into one.
#include "game/level/BonusObstacle.h"

#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/PoolManager.h"
#include "game/level/BonusZone.h"
#include "game/level/Money.h"
#include "game/level/Obstacle.h"
#include "game/level/TrackContact.h"
#include "game/runner/Bullet.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Tallowgate {

namespace {
constexpr std::string_view k_MoneyGroup = "Money";
}

// ---- Set-up --------------------------------------------------------------------------------

void BonusObstacle::Awake()
{
    m_Collider = GetComponent<engine::Collider>();
    if (m_MeshRenderers.empty()) {
        std::vector<engine::MeshRenderer*> renderers;
        GetObject().GetComponentsInChildren(renderers, true);
        m_MeshRenderers.assign(renderers.begin(), renderers.end());
    }
}

void BonusObstacle::Reset(float value, float money)
{
    if (Money* waiting = WaitingMoney()) {
        waiting->Hide();  // a block set up again gives its old pickup back first
    }
    m_Money = nullptr;
    m_Destroyed = false;
    m_Value = std::max(value, 0.0f);
    if (m_Value <= 0.0f) {
        // Nothing to shoot: the block is not there, so it can neither be shot nor end the run.
        Dead();
        return;
    }
    TakeMoney(money);
    if (engine::SceneObject* body = m_Obstacle.Get()) {
        body->SetActive(true);
    }
    UpdateValueText();
    if (engine::Collider* collider = m_Collider.Get()) {
        collider->SetEnabled(true);
    }
}

void BonusObstacle::TakeMoney(float money)
{
    PoolManager* pools = PoolManager::Instance();
    if (pools == nullptr || !pools->poolExist(k_MoneyGroup)) {
        spdlog::warn("BonusObstacle '{}' holds no money: there is no \"{}\" pool", GetObject().Name(), k_MoneyGroup);
        return;
    }
    const engine::SceneObject* spot = m_MoneyPos.Get();
    const glm::vec3 at = spot ? spot->GetTransform().Position() : GetTransform().Position();
    engine::SceneObject& object = pools->spawnObject(k_MoneyGroup, at);
    Money* pickup = object.GetComponent<Money>();
    if (pickup == nullptr) {
        spdlog::warn("BonusObstacle '{}': the \"{}\" pool's object '{}' has no Money", GetObject().Name(), k_MoneyGroup,
                     object.Name());
        pools->releaseObject(object);
        return;
    }
    pickup->SetValue(money);
    pickup->Reset();  // waits inside the block until it is shot down
    m_Money = pickup;
}

Money* BonusObstacle::WaitingMoney() const
{
    Money* money = m_Money.GetLive();
    return money != nullptr && money->GetObject().ActiveSelf() && !money->IsActive() ? money : nullptr;
}

void BonusObstacle::SetColor(const glm::vec4& color)
{
    for (const engine::Ref<engine::MeshRenderer>& renderer : m_MeshRenderers) {
        if (engine::MeshRenderer* live = renderer.Get()) {
            live->SetColor(color);
        }
    }
}

// ---- The number ----------------------------------------------------------------------------

void BonusObstacle::SetValue(float value)
{
    m_Value = std::max(value, 0.0f);
    UpdateValueText();
    if (m_Value <= 0.0f) {
        Dead();
    }
}

void BonusObstacle::UpdateValueText()
{
    if (m_Destroyed) {
        return;
    }
    engine::TextLabel* label = m_ValueText.Get();
    if (!label) {
        return;
    }
    label->SetText(Obstacle::ValueTextOf(m_Value));
    CompleteTweensOf(label->GetObject());
    engine::TweenSystem::Of(GetWorld())
        .PunchScale(label->GetTransform(), glm::vec3(k_PunchSize), k_PunchSeconds, 0, 1.0f);
}

void BonusObstacle::Dead()
{
    if (m_Destroyed) {
        return;
    }
    CompleteTweensOf(GetObject());
    if (engine::TextLabel* label = m_ValueText.Get()) {
        CompleteTweensOf(label->GetObject());  // the label is hidden with the block
    }
    m_Destroyed = true;
    if (engine::Collider* collider = m_Collider.Get()) {
        collider->SetEnabled(false);
    }
    if (engine::SceneObject* body = m_Obstacle.Get()) {
        body->SetActive(false);
    }
    if (Money* money = WaitingMoney()) {
        money->Drop();
    }
    m_Money = nullptr;
}

void BonusObstacle::CompleteTweensOf(engine::SceneObject& object)
{
    engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(object), true);
}

// ---- Contacts and hooks --------------------------------------------------------------------

void BonusObstacle::OnTriggerEnter(engine::Collider& other)
{
    if (m_Destroyed) {
        return;  // a second contact of the step that killed it finds it gone
    }
    if (Bullet* bullet = FlyingBulletOf(other)) {
        OnBulletHit(*bullet);
    } else if (IsRunner(other)) {
        OnRunnerHit();
    }
}

void BonusObstacle::OnBulletHit(Bullet& bullet)
{
    SetValue(m_Value - bullet.Damage());
    bullet.HitTarget();
}

void BonusObstacle::OnRunnerHit()
{
    if (BonusZone* zone = m_Zone.Get()) {
        zone->OnRunnerHitBlock();
        return;
    }
    if (!m_EndedRun) {
        m_EndedRun = true;
        EventManager::Instance().Broadcast(GameOverEvent{});
    }
}

void BonusObstacle::OnDisable()
{
    if (engine::TextLabel* label = m_ValueText.Get()) {
        CompleteTweensOf(label->GetObject());
    }
}

void BonusObstacle::OnDestroy()
{
    // A pickup still waiting inside goes back to the pool with the block (the level is torn
    // down or rebuilt); a dropped one lies on the track until it is collected or released.
    if (Money* money = WaitingMoney()) {
        money->Hide();
    }
}

}  // namespace Tallowgate
