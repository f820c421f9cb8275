// Two labels that show how many of something are bought out of how many there are.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace Tallowgate {

class UIBuyCounter final : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<UIBuyCounter>& f);

    // Both numbers in plain decimal.
    void UpdateStatus(int current, int total);

private:
    engine::Ref<engine::ui::Text> m_CurrentText;
    engine::Ref<engine::ui::Text> m_TotalText;
};

}  // namespace Tallowgate
