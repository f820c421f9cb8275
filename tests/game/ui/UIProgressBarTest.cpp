// The progress bar's fill: at once to empty, smoothly towards anything else.
#include "game/ui/UIProgressBar.h"

#include "game/ui/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace Tallowgate {
namespace {

// Checks how the bar's fill follows the progress it is given. SetProgress stores the clamped value
// at once, and the fill catches up as the world is ticked, so tests read Progress() directly but
// run frames before reading the fill.
constexpr float k_Dt = 1.0f / 60.0f;

class UIProgressBarTest : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& bar = viewtest::Build(world, R"({
      "name": "Bar",
      "components": [ { "type": "Canvas" }, { "type": "UIProgressBar", "m_ProgressImage": { "path": "Fill" } } ],
      "children": [ { "name": "Fill", "components": [
        { "type": "RectTransform" }, { "type": "Image", "m_FillMethod": "Horizontal", "m_FillAmount": 0 } ] } ]
    })");
    UIProgressBar& progress = *bar.GetComponent<UIProgressBar>();
    engine::ui::Image& fill = *bar.Find("Fill")->GetComponent<engine::ui::Image>();

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            world.Tick(k_Dt);
        }
    }
};

TEST_F(UIProgressBarTest, ApproachesTheProgressSmoothlyAndSettlesOnIt)
{
    progress.SetProgress(0.5f);
    Frames(1);
    // One frame moves a third of the way: t = dt x 20.
    EXPECT_NEAR(fill.FillAmount(), 0.5f / 3.0f, 1e-4f);
    Frames(2);
    // After three frames the gap has shrunk to 0.5 x (2/3)^3 = 0.148, which puts the fill near
    // 0.352.
    EXPECT_GT(fill.FillAmount(), 0.3f);
    EXPECT_LT(fill.FillAmount(), 0.5f);
    // Two seconds are ample for the remaining gap to vanish, since each frame takes a third of
    // what is left.
    Frames(120);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.5f) << "the fill lands on the progress itself";
}

TEST_F(UIProgressBarTest, ZeroEmptiesTheBarInTheSameFrame)
{
    progress.SetProgress(0.8f);
    Frames(120);
    progress.SetProgress(0.0f);
    // A smooth step would leave 0.8 x 2/3 = 0.533 after this frame, so zero has to bypass the
    // smoothing.
    Frames(1);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f);
}

TEST_F(UIProgressBarTest, ProgressIsKeptBetweenZeroAndOne)
{
    progress.SetProgress(1.7f);
    // No frame is run before this: 1.7 becomes 1 and -2 becomes 0 in the call itself.
    EXPECT_FLOAT_EQ(progress.Progress(), 1.0f);
    Frames(120);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f);
    progress.SetProgress(-2.0f);
    EXPECT_FLOAT_EQ(progress.Progress(), 0.0f);
}

}  // namespace
}  // namespace Tallowgate
