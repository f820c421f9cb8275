// The money panel at the top of the screen: the player's money in the short format, rolled
// from the amount last shown to the new one when the money changes.
#pragma once

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UIView.h"

#include <cstdint>

namespace Tallowgate {

class UIMoneyPanel final : public UIView {
public:
    static void DeclareFields(engine::FieldList<UIMoneyPanel>& f);

    // Shows `money`: rolled from the amount last shown when `roll`, at once otherwise.
    void UpdateMoney(std::int64_t money, bool roll);
    // The amount last given to UpdateMoney.
    [[nodiscard]] std::int64_t OldMoney() const { return m_OldMoneyNum; }

private:
    engine::Ref<engine::ui::Text> m_MoneyText;
    std::int64_t m_OldMoneyNum = 0;
};

}  // namespace Tallowgate
