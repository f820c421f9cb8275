// A performance row: its title, bar and income text by type, switched at run time too, and
// the shortest income text.
#include "game/ui/UIWeaponPerformanceCell.h"

#include "game/ui/ViewTestSupport.h"

#include "engine/scene/ContentError.h"

#include <gtest/gtest.h>

namespace Tallowgate {
namespace {

using Type = UIWeaponPerformanceCell::WeaponPerformanceType;

// Builds a performance row from a JSON hierarchy and checks that its type decides what is visible
// and where SetValue writes. The switching test and the template test get their row through
// viewtest::Build, which registers the component types before it instantiates the node; the
// template test edits a copy of the string first. The income text is checked through a static
// call, with no world or row. Paths in the hierarchy count from its root node, so the bar names
// its own child as Bar/Fill.
constexpr const char* k_Cell = R"({
  "name": "Cell",
  "components": [ { "type": "UIWeaponPerformanceCell", "m_PerformanceType": "Damage",
                    "m_TitleText": { "path": "Title" }, "m_ValueText": { "path": "Value" },
                    "m_ValueBar": { "path": "Bar" } } ],
  "children": [
    { "name": "Title", "components": [ { "type": "Text", "m_Text": "?" } ] },
    { "name": "Value", "components": [ { "type": "Text" } ] },
    { "name": "Bar", "components": [ { "type": "UIProgressBar", "m_ProgressImage": { "path": "Bar/Fill" } } ],
      "children": [ { "name": "Fill", "components": [ { "type": "Image" } ] } ] }
  ]
})";

TEST(UIWeaponPerformanceCell, SwitchedToIncomeItHidesItsBarAndShowsItsTextAndBack)
{
    engine::World world;
    UIWeaponPerformanceCell& cell = *viewtest::Build(world, k_Cell).GetComponent<UIWeaponPerformanceCell>();
    const auto barShown = [&] { return cell.Bar()->GetObject().ActiveSelf(); };
    const auto textShown = [&] { return cell.ValueText()->GetObject().ActiveSelf(); };
    EXPECT_EQ(cell.TitleText()->GetText(), "Damage") << "the title is set when the row is made";
    EXPECT_TRUE(barShown());
    EXPECT_FALSE(textShown());

    struct Step {
        Type type;
        const char* title;
        bool bar;
        float value;
        const char* text;  // the income text after SetValue(value)
        float progress;    // the bar's progress after SetValue(value)
    };
    // The steps run in order on one row, so each expects what the last one left behind: the fire
    // rate step still reads "x2.5" from the income step before it, and the next income step still
    // finds the bar at 0.4.
    for (const Step s : {Step{Type::Income, "Income", false, 2.5f, "x2.5", 0.0f},
                         Step{Type::FireRate, "Fire Rate", true, 0.4f, "x2.5", 0.4f},
                         Step{Type::Income, "Income", false, 1.0f, "x1", 0.4f},
                         Step{Type::Range, "Range", true, 0.1f, "x1", 0.1f}}) {
        SCOPED_TRACE(s.title);
        // The type comes before the value, because SetValue writes to the bar or to the text
        // depending on the current type.
        cell.SetPerformanceType(s.type);
        EXPECT_EQ(cell.TitleText()->GetText(), s.title);
        EXPECT_EQ(barShown(), s.bar);
        EXPECT_EQ(textShown(), !s.bar);
        cell.SetValue(s.value);
        EXPECT_EQ(cell.ValueText()->GetText(), s.text) << "a bar row leaves the text alone";
        EXPECT_FLOAT_EQ(cell.Bar()->Progress(), s.progress) << "the income row leaves the bar alone";
    }
}

TEST(UIWeaponPerformanceCell, TheIncomeReadsInItsShortestForm)
{
    struct Case {
        float income;
        const char* text;
    };
    // Trailing zeros and a bare point are dropped, and a million must come out in plain digits,
    // where general float formatting at six digits would give 1e+06.
    for (const Case c : {Case{1.5f, "x1.5"}, Case{2.0f, "x2"}, Case{0.4f, "x0.4"}, Case{1.25f, "x1.25"},
                         Case{0.0f, "x0"}, Case{1'000'000.0f, "x1000000"}}) {
        EXPECT_EQ(UIWeaponPerformanceCell::IncomeText(c.income), c.text);
    }
}

TEST(UIWeaponPerformanceCell, ATemplateNamesTheTypeAndAnUnknownNameIsRefusedSayingWhatFits)
{
    engine::World world;
    std::string json = k_Cell;
    // The 8 is the length of the quoted word: six letters and two quotes. The later replace takes
    // 10, for eight letters and two quotes.
    json.replace(json.find("\"Damage\""), 8, "\"FireRate\"");
    EXPECT_EQ(viewtest::Build(world, json.c_str()).GetComponent<UIWeaponPerformanceCell>()->PerformanceType(),
              Type::FireRate);
    // This edits the copy already changed above, so it looks for the fire rate name and not for
    // the damage one.
    json.replace(json.find("\"FireRate\""), 10, "\"Speed\"");
    try {
        (void)viewtest::Build(world, json.c_str());
        FAIL() << "a row of an unknown type was built";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("m_PerformanceType"), std::string::npos) << error.what();
        // The template does not contain this name, so finding it shows that the message lists the
        // types that would fit.
        EXPECT_NE(std::string(error.what()).find("\"Income\""), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Tallowgate
