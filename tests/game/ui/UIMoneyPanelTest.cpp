// The money panel and the purchase counter: labels set at once or rolled.
#include "game/ui/UIMoneyPanel.h"

#include "engine/core/Log.h"
#include "game/ui/UIBuyCounter.h"
#include "game/ui/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace Tallowgate {
namespace {

// Checks how amounts become label text on the money panel and the buy counter, using small object
// trees built from JSON. UpdateMoney either writes the text at once or starts a roll that moves as
// the world is ticked, and in both cases it records the new amount straight away as the start of
// the next roll. The counter has no roll, so its labels are read right after the call.
constexpr float k_Dt = 1.0f / 60.0f;

class UIMoneyPanelTest : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& object = viewtest::Build(world, R"({
      "name": "Panel",
      "components": [ { "type": "Canvas" }, { "type": "UIMoneyPanel", "m_MoneyText": { "path": "Money" } },
                      { "type": "UIBuyCounter", "m_CurrentText": { "path": "Current" },
                        "m_TotalText": { "path": "Total" } } ],
      "children": [
        { "name": "Money", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
        { "name": "Current", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
        { "name": "Total", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] }
      ]
    })");
    UIMoneyPanel& panel = *object.GetComponent<UIMoneyPanel>();
    engine::ui::Text& money = *object.Find("Money")->GetComponent<engine::ui::Text>();

    void Run(float seconds)
    {
        // Whole frames are run until the time is covered, so Run(0.4f) is about 24 ticks and may
        // overshoot slightly but not stop short.
        for (float t = 0.0f; t < seconds; t += k_Dt) {
            world.Tick(k_Dt);
        }
    }
};

TEST_F(UIMoneyPanelTest, ShowsMoneyAtOnceWithoutRolling)
{
    // The amount is above 2,147,483,647, so it also shows that money is not squeezed through a
    // 32-bit int.
    panel.UpdateMoney(2'500'000'000, false);
    EXPECT_EQ(money.GetText(), "2.5B");
    EXPECT_EQ(panel.OldMoney(), 2'500'000'000);
}

TEST_F(UIMoneyPanelTest, RollsFromTheAmountLastShown)
{
    panel.UpdateMoney(300, false);
    panel.UpdateMoney(20'300, true);
    // OldMoney is the target as soon as the roll starts, not the number on the label at that
    // moment.
    EXPECT_EQ(panel.OldMoney(), 20'300);
    world.Tick(k_Dt);
    EXPECT_NE(money.GetText(), "300");
    // After one frame the label must have left 300 without having reached 20.3K, which tells a
    // roll from a jump.
    EXPECT_NE(money.GetText(), "20.3K");
    Run(0.4f);
    EXPECT_EQ(money.GetText(), "20.3K");
    // Rolling down to 300 shows where a roll starts: had the panel still remembered 300, the label
    // would read that after one frame.
    panel.UpdateMoney(300, true);
    world.Tick(k_Dt);
    EXPECT_NE(money.GetText(), "300") << "the next roll starts at 20,300, not at 300";
    Run(0.4f);
    EXPECT_EQ(money.GetText(), "300");
}

TEST_F(UIMoneyPanelTest, ShowsAndHidesByItsObject)
{
    panel.Hide();
    EXPECT_FALSE(object.ActiveSelf());
    panel.Show();
    EXPECT_TRUE(object.ActiveSelf());
}

TEST(UIBuyCounter, WritesBothNumbersInPlainDecimal)
{
    engine::World world;
    engine::SceneObject& object = viewtest::Build(world, R"({
      "name": "Counter",
      "components": [ { "type": "UIBuyCounter", "m_CurrentText": { "path": "Current" },
                        "m_TotalText": { "path": "Total" } } ],
      "children": [
        { "name": "Current", "components": [ { "type": "Text" } ] },
        { "name": "Total", "components": [ { "type": "Text" } ] }
      ]
    })");
    // The same 12,345 that the money panel shortens to 12.34K is written out in full here, and a
    // negative total is neither clamped nor hidden.
    object.GetComponent<UIBuyCounter>()->UpdateStatus(12'345, -3);
    EXPECT_EQ(object.Find("Current")->GetComponent<engine::ui::Text>()->GetText(), "12345");
    EXPECT_EQ(object.Find("Total")->GetComponent<engine::ui::Text>()->GetText(), "-3");
}

TEST(UIBuyCounter, AMissingLabelIsNamedInTheLog)
{
    engine::World world;
    engine::SceneObject& object = viewtest::Build(world, R"({
      "name": "Counter",
      "components": [ { "type": "UIBuyCounter", "m_TotalText": { "path": "Total" } } ],
      "children": [ { "name": "Total", "components": [ { "type": "Text" } ] } ]
    })");
    // The capture has to be in place before UpdateStatus, which is the call that logs.
    engine::LogCapture log;
    object.GetComponent<UIBuyCounter>()->UpdateStatus(1, 4);
    EXPECT_TRUE(log.Contains("UIBuyCounter on \"Counter\": m_CurrentText or m_TotalText is not set"));
    // The label that is set still gets its number; one missing reference does not stop the other.
    EXPECT_EQ(object.Find("Total")->GetComponent<engine::ui::Text>()->GetText(), "4");
}

}  // namespace
}  // namespace Tallowgate
