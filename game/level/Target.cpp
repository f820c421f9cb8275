// Targets: the fall, the money they drop and the knock-back of running into one.
#include "game/level/Target.h"

#include "game/core/PoolManager.h"
#include "game/level/Money.h"
#include "game/runner/PlayerController.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void Target::OnHitPlayer()
{
    // DeadAction does not report whether the target was already falling, so the knock-back below
    // happens on every call, even when no new fall starts.
    DeadAction(false);
    if (PlayerController* runner = PlayerController::Instance()) {
        runner->KnockBack();
    }
}

void Target::DeadAction(bool dropMoney)
{
    if (!Fall()) {
        return;  // already falling: one fall, one drop
    }
    if (dropMoney) {
        DropMoney();
    }
}

void Target::DropMoney()
{
    PoolManager* pools = PoolManager::Instance();
    // The pool is checked first because spawnObject returns a reference and so has no null with
    // which to report a missing pool.
    if (pools == nullptr || !pools->poolExist(k_MoneyGroup)) {
        spdlog::warn("Target '{}' drops no money: there is no \"{}\" pool", GetObject().Name(), k_MoneyGroup);
        return;
    }
    engine::SceneObject& object = pools->spawnObject(k_MoneyGroup, GetTransform().Position() + k_MoneyDropOffset);
    Money* money = object.GetComponent<Money>();
    if (money == nullptr) {
        spdlog::warn("Target '{}': the \"{}\" pool's object '{}' has no Money", GetObject().Name(), k_MoneyGroup,
                     object.Name());
        // Returned to the pool so that a failed drop does not leave a spawned object standing on
        // the track.
        pools->releaseObject(object);
        return;
    }
    // Set before Drop because a pooled pickup may still hold the value of its previous use.
    money->SetValue(AuthoredValue());
    money->Drop();
}

}  // namespace Tallowgate
