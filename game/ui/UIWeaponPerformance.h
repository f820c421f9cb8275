// The performance panel: bars for how far the current gun's attachments raised its damage,
// fire rate and range from the table's base towards its maximum, and its income factor.
// It follows WeaponPerformanceEvent while shown, and reads the current gun itself each time
// it is shown: the gun publishes its bars when it is built, long before a result screen opens.
#pragma once

#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/ui/UIWeaponPerformanceCell.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Tallowgate {

class PlayerGun;

class UIWeaponPerformance final : public engine::Component, public IEventListener<WeaponPerformanceEvent> {
public:
    static void DeclareFields(engine::FieldList<UIWeaponPerformance>& f);

    // Gives every cell its value by its type.
    void OnEvent(WeaponPerformanceEvent eventInstance) override;

    // The gun whose values the panel shows when it opens: the runner's main gun during a run
    // and on its result screen, else the gun on the workshop's turntable; or nullptr.
    [[nodiscard]] static PlayerGun* CurrentGun();

    [[nodiscard]] const std::vector<engine::Ref<UIWeaponPerformanceCell>>& Cells() const { return m_PerformanceCells; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<UIWeaponPerformanceCell>> m_PerformanceCells;
};

}  // namespace Tallowgate
