// The "new" badge: one endless pulse while there is something new, hidden and still when not.
#include "game/ui/UINewButton.h"

#include "engine/tween/TweenSystem.h"
#include "game/ui/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace Tallowgate {
namespace {

// Runs the badge through showing, pulsing, stopping and showing again, with time stepped by hand.
// SetHasNew(true) activates the badge and starts a scale tween on it, which ticking the world
// moves; SetHasNew(false) ends the tween and hides the badge. The tests watch the badge's scale
// and the number of tweens playing on it, since a second pulse on the same object would not show
// in its active flag.
constexpr float k_Dt = 0.05f;

class UINewButtonTest : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& object = viewtest::Build(world, R"({
      "name": "Bag",
      "components": [ { "type": "Canvas" }, { "type": "Image" }, { "type": "Button" },
                      { "type": "UINewButton", "m_NewTag": { "path": "New" } } ],
      "children": [ { "name": "New", "active": false, "components": [ { "type": "RectTransform" } ] } ]
    })");
    UINewButton& button = *object.GetComponent<UINewButton>();
    engine::SceneObject& badge = *object.Find("New");
    engine::TweenSystem& tweens = engine::TweenSystem::Of(world);

    void Run(float seconds)
    {
        // The small margin absorbs rounding in the summed steps: 0.4 s must be exactly 8 ticks,
        // and a sum landing just under 0.4 would otherwise add a ninth.
        for (float t = 0.0f; t < seconds - 1e-4f; t += k_Dt) {
            world.Tick(k_Dt);
        }
    }
    [[nodiscard]] float BadgeScale() const { return badge.GetTransform().LocalScale().x; }
    [[nodiscard]] int Pulses() const { return tweens.PlayingCount(engine::TweenTarget::Of(badge)); }
};

TEST_F(UINewButtonTest, SomethingNewShowsTheBadgePulsingBackAndForth)
{
    button.SetHasNew(true);
    EXPECT_TRUE(badge.ActiveSelf());
    Run(0.4f);
    // One loop takes 0.4 s from 1.0 to 1.2, so 8 ticks end on its peak and 8 more bring it back.
    EXPECT_FLOAT_EQ(BadgeScale(), 1.2f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(BadgeScale(), 1.0f) << "each loop reverses the last";
    Run(4.0f);
    EXPECT_EQ(Pulses(), 1) << "it pulses for ever";
}

TEST_F(UINewButtonTest, SayingSoAgainKeepsTheOnePulse)
{
    button.SetHasNew(true);
    // Stopping at half a loop leaves the scale between its ends, so a restart, which begins at
    // 1.0, would show.
    Run(0.2f);
    const float scale = BadgeScale();
    button.SetHasNew(true);
    button.SetHasNew(true);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_FLOAT_EQ(BadgeScale(), scale) << "the pulse goes on from where it is";
    button.SetHasNew(false);
    EXPECT_EQ(Pulses(), 0) << "one call stops it";
    EXPECT_FALSE(badge.ActiveSelf());
}

TEST_F(UINewButtonTest, NothingNewStopsThePulseWhereItIsAndHidesTheBadge)
{
    button.SetHasNew(true);
    Run(0.2f);
    const float scale = BadgeScale();
    button.SetHasNew(false);
    // Hiding alone would not be enough: the scale is read again after 0.5 s to show that nothing
    // still moves it.
    EXPECT_FALSE(badge.ActiveSelf());
    EXPECT_FLOAT_EQ(BadgeScale(), scale) << "stopped, not completed";
    Run(0.5f);
    EXPECT_FLOAT_EQ(BadgeScale(), scale);
    button.SetHasNew(true);
    // The scale is read before any tick, so SetHasNew itself puts it back to 1.0. Starting from
    // the leftover scale would shift the range of the pulse.
    EXPECT_FLOAT_EQ(BadgeScale(), 1.0f) << "a new pulse starts from the badge's size";
}

TEST_F(UINewButtonTest, NothingNewOnABadgeNeverShownLeavesItHidden)
{
    button.SetHasNew(false);
    EXPECT_FALSE(badge.ActiveSelf());
    EXPECT_EQ(Pulses(), 0);
}

}  // namespace
}  // namespace Tallowgate
