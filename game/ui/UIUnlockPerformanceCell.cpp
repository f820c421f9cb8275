// A comparison row of the unlock screen: its title by type and its two values.
#include "game/ui/UIUnlockPerformanceCell.h"

#include "game/core/Utils.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <string_view>

using UnlockCellType = Tallowgate::UIUnlockPerformanceCell::WeaponPerformanceType;

namespace {
// Turns a row's type, read from a template as a name or a number, into its title, and shows two
// values that arrive as finished text. The enum's number is the index into both arrays, so their
// order must follow the enum and a new type needs an entry in each.
constexpr std::array<std::string_view, 4> k_TypeNames = {"Damage", "FireRate", "Range", "Income"};
// Kept apart from the names because these are for display: a template says FireRate, the row shows
// Fire Rate.
constexpr std::array<std::string_view, 4> k_Titles = {"Damage", "Fire Rate", "Range", "Income"};
}  // namespace

// A row's type reads as its name in templates; the number of the name is accepted too.
template <>
struct engine::FieldCodec<UnlockCellType> {
    static void Load(const Json& j, UnlockCellType& value, LoadContext& ctx)
    {
        if (j.is_number_integer()) {
            const auto number = j.get<long long>();
            // The range is tested on the wide number, before the cast; cast to int first,
            // 4294967296 would become 0 and pass as Damage.
            if (number < 0 || number >= static_cast<long long>(k_TypeNames.size())) {
                detail::FailType(ctx, j, "a performance type from 0 to 3");
            }
            value = static_cast<UnlockCellType>(number);
            return;
        }
        if (j.is_string()) {
            for (std::size_t i = 0; i < k_TypeNames.size(); ++i) {
                // The match is exact, so "damage" or "Fire Rate" finds no entry and ends at the
                // failure below.
                if (j.get_ref<const std::string&>() == k_TypeNames[i]) {
                    value = static_cast<UnlockCellType>(i);
                    return;
                }
            }
        }
        // Also reached by a JSON number such as 1.0, which is a float and not an integer.
        detail::FailType(ctx, j, "\"Damage\", \"FireRate\", \"Range\" or \"Income\"");
    }
    static void Clone(const UnlockCellType& s, UnlockCellType& d, CloneContext&) { d = s; }
};

namespace Tallowgate {

void UIUnlockPerformanceCell::DeclareFields(engine::FieldList<UIUnlockPerformanceCell>& f)
{
    f.Add("m_TitleText", &UIUnlockPerformanceCell::m_TitleText)
        .Add("m_FromText", &UIUnlockPerformanceCell::m_FromText)
        .Add("m_ToText", &UIUnlockPerformanceCell::m_ToText)
        .Add("m_PerformanceType", &UIUnlockPerformanceCell::m_PerformanceType);
}

std::string UIUnlockPerformanceCell::StatText(float value)
{
    return Utils::ShortestText(value);
}

std::string UIUnlockPerformanceCell::IncomeText(float income)
{
    std::string text = "x";
    text += Utils::ShortestText(income);
    return text;
}

void UIUnlockPerformanceCell::SetPerformanceType(WeaponPerformanceType type)
{
    m_PerformanceType = type;
    // Awake sets the title from the type loaded with the row; a later change has to set it again.
    UpdateTitle();
}

void UIUnlockPerformanceCell::SetFromValue(const std::string& text)
{
    if (engine::ui::Text* from = m_FromText.Get()) {
        from->SetText(text);
    }
}

void UIUnlockPerformanceCell::SetToValue(const std::string& text)
{
    if (engine::ui::Text* to = m_ToText.Get()) {
        to->SetText(text);
    }
}

void UIUnlockPerformanceCell::UpdateTitle()
{
    const auto index = static_cast<std::size_t>(m_PerformanceType);
    engine::ui::Text* title = m_TitleText.Get();
    // An enum with an int base can hold a number outside 0 to 3; such a type leaves the title as
    // it was.
    if (title && index < k_Titles.size()) {
        title->SetText(std::string(k_Titles[index]));
    }
}

}  // namespace Tallowgate
