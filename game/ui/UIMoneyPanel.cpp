// The money label, rolled or set at once.
#include "game/ui/UIMoneyPanel.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Utils.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

// Shows an amount of money in a text, rolling from the amount last given or set at once.
void UIMoneyPanel::DeclareFields(engine::FieldList<UIMoneyPanel>& f)
{
    f.Add("m_MoneyText", &UIMoneyPanel::m_MoneyText);
}

void UIMoneyPanel::UpdateMoney(std::int64_t money, bool roll)
{
    // Read before the overwrite below, as a roll from 100 to 250 needs both. The new amount is
    // kept even when there is no text.
    const std::int64_t shown = m_OldMoneyNum;
    m_OldMoneyNum = money;
    engine::ui::Text* text = m_MoneyText.Get();
    if (!text) {
        spdlog::warn("UIMoneyPanel on \"{}\": no m_MoneyText is set; money {} not shown", GetObject().Name(), money);
        return;
    }
    if (roll) {
        Utils::ScoreRolling(*text, shown, money);
    } else {
        text->SetText(Utils::FormatGameNumberString(money));
    }
}

}  // namespace Tallowgate
