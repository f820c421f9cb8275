// Money pickups: the drop, collection and the return to the pool.
#include "game/level/Money.h"

#include "game/core/PoolManager.h"
#include "game/level/TrackContact.h"
#include "game/runner/Inventory.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <limits>

namespace Tallowgate {

int Money::PaidOf(float value)
{
    // So 2.5 gives 2 and 3.5 gives 4.
    const float whole = std::nearbyint(value);  // the default rounding: halves to even
    constexpr float k_Limit = 2147483648.0f;    // 2^31, just past the largest int
    // NaN would fail both limit tests below and reach the cast, which is undefined for it;
    // infinities are caught by the limits.
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole >= k_Limit) {
        return std::numeric_limits<int>::max();
    }
    if (whole <= -k_Limit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(whole);
}

void Money::Drop()
{
    // Set before the jump starts, so the runner can already collect it in the air.
    m_IsActive = true;
    engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    engine::TweenSystem::Of(GetWorld())
        .Jump(transform, {position.x, 0.0f, position.z}, k_DropHeight, 1, k_DropSeconds);
}

void Money::Hide()
{
    // Moved out from under its former parent before the release; without a pool manager it keeps
    // that parent.
    if (PoolManager* pools = PoolManager::Instance()) {
        GetObject().SetParent(&pools->GetObject(), true);
    }
    PoolManager::ReleaseObject(GetObject());
}

void Money::OnCollected()
{
    // Cleared before paying, so a further touch fails the check in OnTriggerEnter and can't pay
    // twice.
    m_IsActive = false;
    if (Inventory* wallet = Inventory::Existing()) {
        wallet->AddTmpMoney(PaidOf(m_Value));
    }
    Hide();
}

void Money::OnDisable()
{
    // Ends a jump still under way, so it doesn't go on moving a disabled pickup.
    engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(GetObject()), true);
}

void Money::OnTriggerEnter(engine::Collider& other)
{
    if (m_IsActive && IsRunner(other)) {
        OnCollected();
    }
}

}  // namespace Tallowgate
