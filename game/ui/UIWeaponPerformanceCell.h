// One row of the performance panel: a title and either a bar (damage, fire rate, range:
// how far the attachments raised the stat from base to maximum) or a text (the income
// factor, "x1.5").
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UIProgressBar.h"

#include <string>

namespace Tallowgate {

class UIWeaponPerformanceCell final : public engine::Component {
public:
    // Which value the row shows. Templates write the name ("FireRate") or the number.
    enum class WeaponPerformanceType : int {
        Damage = 0,
        FireRate = 1,
        Range = 2,
        Income = 3,
    };

    static void DeclareFields(engine::FieldList<UIWeaponPerformanceCell>& f);

    [[nodiscard]] WeaponPerformanceType PerformanceType() const { return m_PerformanceType; }
    // Switches the row to another value; its title, bar and text follow at once.
    void SetPerformanceType(WeaponPerformanceType type);
    // The income row writes `value` as "x" and its shortest decimal text; the others move
    // their bar to it (0.1 with no attachment bonus, 1 at the stat's maximum).
    void SetValue(float value);
    // Shows the bar (or, for income, the text) and the title of the row's type.
    void UpdateTitle();

    // The income factor as the row writes it: "x1.5", "x2", "x0.4".
    [[nodiscard]] static std::string IncomeText(float income);

    [[nodiscard]] UIProgressBar* Bar() const { return m_ValueBar.Get(); }
    [[nodiscard]] engine::ui::Text* TitleText() const { return m_TitleText.Get(); }
    [[nodiscard]] engine::ui::Text* ValueText() const { return m_ValueText.Get(); }

    void Awake() override { UpdateTitle(); }

private:
    // Shows or hides the bar's object and the value text's object.
    void ShowBar(bool bar);

    engine::Ref<engine::ui::Text> m_TitleText;
    engine::Ref<engine::ui::Text> m_ValueText;
    engine::Ref<UIProgressBar> m_ValueBar;
    WeaponPerformanceType m_PerformanceType = WeaponPerformanceType::Damage;
};

}  // namespace Tallowgate
