// The panel's cells filled from the performance event or from the current gun.
#include "game/ui/UIWeaponPerformance.h"

#include "engine/scene/FieldList.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"
#include "game/ui/UIWeaponPerformanceCell.h"

namespace Tallowgate {

// Spreads one set of gun performance values over the panel's rows, each row taking the number that
// matches its own type. Enabling subscribes and then pushes the current gun's values through
// OnEvent, so the opening state and later events take the same path; disabling ends the
// subscription.
void UIWeaponPerformance::DeclareFields(engine::FieldList<UIWeaponPerformance>& f)
{
    f.Add("m_PerformanceCells", &UIWeaponPerformance::m_PerformanceCells);
}

PlayerGun* UIWeaponPerformance::CurrentGun()
{
    const PlayerController* runner = PlayerController::Instance();
    // The loader is asked both when there is no runner and when the runner has no main gun.
    if (PlayerGun* gun = runner ? runner->MainGun() : nullptr) {
        return gun;
    }
    const GunLoadController* loader = GunLoadController::Instance();
    return loader ? loader->CurrentGun() : nullptr;
}

void UIWeaponPerformance::OnEnable()
{
    EventManager::Instance().Subscribe<WeaponPerformanceEvent>(this);
    // Without a gun the cells keep what they showed until an event arrives.
    if (const PlayerGun* gun = CurrentGun()) {
        OnEvent(gun->Performance());
    }
}

void UIWeaponPerformance::OnDisable()
{
    EventManager::Instance().Unsubscribe<WeaponPerformanceEvent>(this);
}

void UIWeaponPerformance::OnEvent(WeaponPerformanceEvent eventInstance)
{
    using Type = UIWeaponPerformanceCell::WeaponPerformanceType;
    for (const engine::Ref<UIWeaponPerformanceCell>& ref : m_PerformanceCells) {
        UIWeaponPerformanceCell* cell = ref.Get();
        // An unset reference is skipped so that the remaining rows still get their values.
        if (cell == nullptr) {
            continue;
        }
        switch (cell->PerformanceType()) {
        case Type::Damage: cell->SetValue(eventInstance.Damage); break;
        case Type::FireRate: cell->SetValue(eventInstance.FireRate); break;
        case Type::Range: cell->SetValue(eventInstance.Range); break;
        case Type::Income: cell->SetValue(eventInstance.Income); break;
        }
    }
}

}  // namespace Tallowgate
