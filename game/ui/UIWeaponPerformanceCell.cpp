// A performance row: its title by type, the bar or the income text.
#include "game/ui/UIWeaponPerformanceCell.h"

#include "game/core/Utils.h"
#include "game/ui/UIProgressBar.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

#include <string_view>

using CellType = Tallowgate::UIWeaponPerformanceCell::WeaponPerformanceType;

namespace {
// Turns a row's performance type into what the player sees: the codec reads the type from template
// data, UpdateTitle picks the title and decides between bar and text, and SetValue fills whichever
// of the two the type uses. The type has to be set before the value, because SetValue chooses its
// target by it.
constexpr std::array<std::string_view, 4> k_TypeNames = {"Damage", "FireRate", "Range", "Income"};
// Both arrays are indexed by the enum's number, so their order must follow WeaponPerformanceType:
// index 1 is "FireRate" in a template and "Fire Rate" on screen.
constexpr std::array<std::string_view, 4> k_Titles = {"Damage", "Fire Rate", "Range", "Income"};
}  // namespace

// A row's type reads as its name in templates; the number of the name is accepted too.
template <>
struct engine::FieldCodec<CellType> {
    static void Load(const Json& j, CellType& value, LoadContext& ctx)
    {
        if (j.is_number_integer()) {
            const auto number = j.get<long long>();
            // Checked before the cast, so 3 loads as Income while -1 and 4 are refused.
            if (number < 0 || number >= static_cast<long long>(k_TypeNames.size())) {
                detail::FailType(ctx, j, "a performance type from 0 to 3");
            }
            value = static_cast<CellType>(number);
            return;
        }
        if (j.is_string()) {
            // The match is exact and case-sensitive; the on-screen title "Fire Rate" is not a
            // valid name here.
            for (std::size_t i = 0; i < k_TypeNames.size(); ++i) {
                if (j.get_ref<const std::string&>() == k_TypeNames[i]) {
                    value = static_cast<CellType>(i);
                    return;
                }
            }
        }
        // Reached by an unmatched string and by any other kind of value, including a fractional
        // number such as 1.5.
        detail::FailType(ctx, j, "\"Damage\", \"FireRate\", \"Range\" or \"Income\"");
    }
    static void Clone(const CellType& s, CellType& d, CloneContext&) { d = s; }
};

namespace Tallowgate {

void UIWeaponPerformanceCell::DeclareFields(engine::FieldList<UIWeaponPerformanceCell>& f)
{
    f.Add("m_TitleText", &UIWeaponPerformanceCell::m_TitleText)
        .Add("m_ValueText", &UIWeaponPerformanceCell::m_ValueText)
        .Add("m_ValueBar", &UIWeaponPerformanceCell::m_ValueBar)
        .Add("m_PerformanceType", &UIWeaponPerformanceCell::m_PerformanceType);
}

void UIWeaponPerformanceCell::SetPerformanceType(WeaponPerformanceType type)
{
    m_PerformanceType = type;
    UpdateTitle();
}

void UIWeaponPerformanceCell::ShowBar(bool bar)
{
    // Bar and text are switched in opposite directions, and either may be missing from the row.
    if (UIProgressBar* progress = m_ValueBar.Get()) {
        progress->GetObject().SetActive(bar);
    }
    if (engine::ui::Text* text = m_ValueText.Get()) {
        text->GetObject().SetActive(!bar);
    }
}

void UIWeaponPerformanceCell::UpdateTitle()
{
    const auto index = static_cast<std::size_t>(m_PerformanceType);
    // A negative type becomes a huge unsigned index, so this one comparison catches both ends of
    // the range.
    if (index >= k_Titles.size()) {
        ShowBar(true);
        return;  // a type from nowhere keeps whatever title the row has
    }
    ShowBar(m_PerformanceType != WeaponPerformanceType::Income);
    if (engine::ui::Text* title = m_TitleText.Get()) {
        title->SetText(std::string(k_Titles[index]));
    }
}

void UIWeaponPerformanceCell::SetValue(float value)
{
    if (m_PerformanceType == WeaponPerformanceType::Income) {
        if (engine::ui::Text* text = m_ValueText.Get()) {
            text->SetText(IncomeText(value));
        }
    } else if (UIProgressBar* bar = m_ValueBar.Get()) {
        bar->SetProgress(value);
    }
}

std::string UIWeaponPerformanceCell::IncomeText(float income)
{
    std::string text = "x";
    text += Utils::ShortestText(income);
    return text;
}

}  // namespace Tallowgate
