// The purchase counter's two numbers.
#include "game/ui/UIBuyCounter.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Tallowgate {

// Writes a current and a total number into two text labels, each optional on its own.
void UIBuyCounter::DeclareFields(engine::FieldList<UIBuyCounter>& f)
{
    f.Add("m_CurrentText", &UIBuyCounter::m_CurrentText).Add("m_TotalText", &UIBuyCounter::m_TotalText);
}

void UIBuyCounter::UpdateStatus(int current, int total)
{
    engine::ui::Text* currentText = m_CurrentText.Get();
    engine::ui::Text* totalText = m_TotalText.Get();
    // The warning does not return: with only the total label set, a call with 3 and 10 logs the
    // gap and still shows 10.
    if (!currentText || !totalText) {
        spdlog::warn("UIBuyCounter on \"{}\": m_CurrentText or m_TotalText is not set; {} of {} not shown",
                     GetObject().Name(), current, total);
    }
    if (currentText) {
        currentText->SetText(std::to_string(current));
    }
    if (totalText) {
        totalText->SetText(std::to_string(total));
    }
}

}  // namespace Tallowgate
