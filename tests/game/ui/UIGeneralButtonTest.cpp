// The game's button: press feedback, click actions, locking, and the show, hide, scale and
// fade helpers. Pointer events come through the engine's UI router, as in the game.
#include "game/ui/UIGeneralButton.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tallowgate {
namespace {

// The reference screen with one button centred on it.
class UIGeneralButtonTest : public uitest::UiFixture {
protected:
    // A point that falls on the centred button, used by all the pointer helpers below, so a test
    // that adds another object here must decide which of the two is on top.
    static constexpr glm::vec2 k_OnButton{540.0f, 960.0f};

    // Each initialiser here uses members declared above it: the object comes from the engine
    // button, the game's button is added to that object, and the counting action goes onto the
    // game's button. Reordering them would read references that are not bound yet.
    engine::ui::Button& engineButton = MakeButton("Buy", {0.0f, 0.0f});
    engine::SceneObject& object = engineButton.GetObject();
    UIGeneralButton& button = object.AddComponent<UIGeneralButton>();
    int clicks = 0;
    // The id is kept so that a test can take this action off again. It is registered before
    // anything a test adds, so it is the first in the list.
    UIGeneralButton::ActionId counting = button.AddClickAction([this] { ++clicks; });

    void Frame() { world.Tick(k_Dt); }
    // The tick after the event lets the UI router handle it, so a test can read the scale and the
    // click count as soon as this returns.
    void Press()
    {
        pointer().Press(k_OnButton);
        Frame();
    }
    void Release()
    {
        pointer().Release(k_OnButton);
        Frame();
    }
    // Press and release are both handled within one tick here, unlike Press() followed by
    // Release(), which take a tick each and leave the held state to look at.
    void Tap()
    {
        pointer().Tap(k_OnButton);
        Frame();
    }
    [[nodiscard]] float Scale() const { return object.GetTransform().LocalScale().x; }
    void Run(float seconds)
    {
        // Ticks for as long as the time before the tick is under `seconds`, so a duration that is
        // no whole number of frames is rounded up. The fade and scale tests still ask for a little
        // more than the effect lasts, so as not to hang on the last frame.
        for (float t = 0.0f; t < seconds; t += k_Dt) {
            Frame();
        }
    }
};

TEST_F(UIGeneralButtonTest, ShrinksWhileHeldAndClicksOnRelease)
{
    Press();
    // The held size is nine tenths of the full one. The click must not have run yet: it belongs to
    // the release.
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_EQ(clicks, 0);
    Release();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIGeneralButtonTest, ALockedButtonNeitherShrinksNorClicks)
{
    button.SetInteractive(false);
    EXPECT_FALSE(engineButton.Interactable()) << "the engine button follows";
    Press();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Release();
    EXPECT_EQ(clicks, 0);
    // Unlocking needs nothing else: the press made under the lock leaves nothing behind, and the
    // next tap counts as exactly one click.
    button.SetInteractive(true);
    pointer().Tap(k_OnButton);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIGeneralButtonTest, AClickWithNoActionsDoesNothing)
{
    button.RemoveClickAction(counting);
    EXPECT_EQ(button.ClickActionCount(), 0u);
    Tap();
    EXPECT_EQ(clicks, 0);
    // An empty action list must not cut the press feedback short, so the size has to be back at
    // full here too.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIGeneralButtonTest, ALaterScreenAddsItsActionAfterTheOnesThere)
{
    std::vector<std::string> order;
    const auto workshop = button.AddClickAction([&order] { order.emplace_back("workshop"); });
    button.AddClickAction([&order] { order.emplace_back("bag"); });
    Tap();
    // The fixture's counting action writes nothing to `order`, so its run is checked through
    // `clicks` instead.
    EXPECT_EQ(order, (std::vector<std::string>{"workshop", "bag"}));
    EXPECT_EQ(clicks, 1) << "the first action still runs";

    button.RemoveClickAction(workshop);  // the workshop screen hides: only its own action goes
    order.clear();
    Tap();
    EXPECT_EQ(order, (std::vector<std::string>{"bag"}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIGeneralButtonTest, OneClickRunsEachActionOnce)
{
    // A click reaches the game's button once, however many engine listeners the object has.
    int engineClicks = 0;
    // This listener sits directly on the engine button, beside whatever the game's button
    // registered there. One tap has to raise both counters by one, so neither path may run the
    // other again.
    engineButton.OnClick().AddListener([&engineClicks] { ++engineClicks; });
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engineClicks, 1);
}

TEST_F(UIGeneralButtonTest, TheEngineButtonsFlagIsTheOneThatCounts)
{
    // Content or another script may lock the engine button directly: the game's button
    // follows it instead of a copy of its own.
    engineButton.SetInteractable(false);
    EXPECT_FALSE(button.Interactive());
    Press();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Release();
    EXPECT_EQ(clicks, 0);
    engineButton.SetInteractable(true);
    EXPECT_TRUE(button.Interactive());
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIGeneralButtonTest, LockedDuringThePressItStillGetsItsSizeBack)
{
    Press();
    // The lock falls between press and release, while the button is at 0.9. Restoring the size
    // must therefore not depend on the button being interactive, though the click must.
    button.SetInteractive(false);
    Release();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIGeneralButtonTest, HiddenDuringThePressItComesBackAtFullSize)
{
    Press();
    // Hidden at 0.9, the object may miss the release, so the size has to be right again by the
    // time it is shown.
    button.Hide();
    Release();
    button.Show();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIGeneralButtonTest, RemovingItLeavesOtherListenersOfTheEngineButton)
{
    int otherClicks = 0;
    engineButton.OnClick().AddListener([&otherClicks] { ++otherClicks; });
    // From here on `button` refers to a destroyed component and must not be used in this test. The
    // engine button and the object stay alive, which is why the tap below can still reach the
    // other listener.
    world.Destroy(button);
    Frame();
    EXPECT_EQ(engineButton.OnClick().ListenerCount(), 1u) << "another script's listener stays";
    Tap();
    EXPECT_EQ(clicks, 0) << "the removed button's actions are gone";
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(UIGeneralButtonTest, AnObjectWithoutAButtonGetsOne)
{
    // Over the fixture's button, drawn after it, so the tap lands on this one.
    engine::SceneObject& bare =
        MakeRect("Bare", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, 100.0f}, {0.0f, 0.0f}});
    bare.AddComponent<engine::ui::Image>();
    // No engine button was added to this object beforehand, so the one found on the next line can
    // only come from adding the game's button.
    auto& added = bare.AddComponent<UIGeneralButton>();
    auto* engineButtonOfBare = bare.GetComponent<engine::ui::Button>();
    ASSERT_NE(engineButtonOfBare, nullptr);
    int bareClicks = 0;
    added.AddClickAction([&bareClicks] { ++bareClicks; });
    Tap();
    EXPECT_EQ(bareClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIGeneralButtonTest, ScalesInFromNothingAndOutToHidden)
{
    button.Hide();
    button.ScaleIn(0.3f);
    EXPECT_TRUE(object.ActiveSelf());
    // The zero scale is set by the call itself, before a tick, so the button does not flash at
    // full size for a frame.
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    Frame();
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 0.2f) << "sine-in starts slowly";
    Run(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    button.ScaleOut(0.3f);
    // Slightly longer than the 0.3 s effect, because the object is switched off only when the
    // scaling has ended.
    Run(0.35f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(UIGeneralButtonTest, FadesInWithANewCanvasGroupAndOutToHidden)
{
    // Without this check, the group found after FadeIn could be one the fixture had put there.
    ASSERT_EQ(object.GetComponent<engine::ui::CanvasGroup>(), nullptr);
    button.Hide();
    button.FadeIn(0.2f);
    auto* group = object.GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    button.FadeOut(0.2f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(object.GetComponents<engine::ui::CanvasGroup>().size(), 1u) << "the group is reused";
}

TEST_F(UIGeneralButtonTest, TheLatestShowOrHideWins)
{
    using Step = void (*)(UIGeneralButton&, float);
    struct Case {
        const char* Name;
        Step Out;
        Step In;
    };
    const Case cases[] = {
        {"scale", [](UIGeneralButton& b, float d) { b.ScaleOut(d); }, [](UIGeneralButton& b, float d) { b.ScaleIn(d); }},
        {"fade", [](UIGeneralButton& b, float d) { b.FadeOut(d); }, [](UIGeneralButton& b, float d) { b.FadeIn(d); }},
    };
    for (const Case& c : cases) {
        // The hide would end at 0.3 s and is cut off at 0.1 s. Left running, it would finish 0.2 s
        // into the show and switch the object off. The 0.5 s that follow cover both that moment
        // and the end of the show at 0.3 s.
        c.Out(button, 0.3f);
        Run(0.1f);
        c.In(button, 0.3f);
        Run(0.5f);
        EXPECT_TRUE(object.ActiveSelf()) << c.Name << ": an earlier hide must not finish after the show";
        // The fade case checks the scale as well: both cases share one button, so the scale case
        // has to hand it on at full size.
        EXPECT_FLOAT_EQ(Scale(), 1.0f) << c.Name;
    }
}

}  // namespace
}  // namespace Tallowgate
