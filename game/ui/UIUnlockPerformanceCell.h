// One row of the weapon unlock screen's comparison: a title ("Fire Rate") and the value of
// the current gun beside the value of the gun just won.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tallowgate {

class UIUnlockPerformanceCell final : public engine::Component {
public:
    // Which value the row compares. Templates write the name ("FireRate") or the number.
    enum class WeaponPerformanceType : int {
        Damage = 0,
        FireRate = 1,
        Range = 2,
        Income = 3,
    };

    static void DeclareFields(engine::FieldList<UIUnlockPerformanceCell>& f);

    // A stat as the row writes it: the float's shortest decimal text ("12.5", "3").
    [[nodiscard]] static std::string StatText(float value);
    // The income factor as the row writes it: "x1.5".
    [[nodiscard]] static std::string IncomeText(float income);

    [[nodiscard]] WeaponPerformanceType PerformanceType() const { return m_PerformanceType; }
    // Switches the row to another value; its title follows at once.
    void SetPerformanceType(WeaponPerformanceType type);
    // The texts of the current gun's and the new gun's value.
    void SetFromValue(const std::string& text);
    void SetToValue(const std::string& text);
    // The title of the row's type: "Damage", "Fire Rate", "Range" or "Income".
    void UpdateTitle();

    [[nodiscard]] engine::ui::Text* TitleText() const { return m_TitleText.Get(); }
    [[nodiscard]] engine::ui::Text* FromText() const { return m_FromText.Get(); }
    [[nodiscard]] engine::ui::Text* ToText() const { return m_ToText.Get(); }

    void Awake() override { UpdateTitle(); }

private:
    engine::Ref<engine::ui::Text> m_TitleText;
    engine::Ref<engine::ui::Text> m_FromText;
    engine::Ref<engine::ui::Text> m_ToText;
    WeaponPerformanceType m_PerformanceType = WeaponPerformanceType::Damage;
};

}  // namespace Tallowgate
