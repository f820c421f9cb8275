// The game's button: press feedback, clicks, locking, and the show, hide, scale and fade
// helpers. Pointer events come through the engine's UI router, as in the game.
#include "game/ui/UIGeneralButton.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace Tallowgate {
namespace {

// The reference screen with one button centred on it.
class UIGeneralButtonTest : public uitest::UiFixture {
protected:
    static constexpr glm::vec2 k_OnButton{540.0f, 960.0f};

    engine::ui::Button& engineButton = MakeButton("Buy", {0.0f, 0.0f});
    engine::SceneObject& object = engineButton.GetObject();
    UIGeneralButton& button = object.AddComponent<UIGeneralButton>();
    int clicks = 0;

    void SetUp() override
    {
        button.SetOnClicked([this] { ++clicks; });
    }

    void Frame() { world.Tick(k_Dt); }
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
    [[nodiscard]] float Scale() const { return object.GetTransform().LocalScale().x; }
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += k_Dt) {
            Frame();
        }
    }
};

TEST_F(UIGeneralButtonTest, ShrinksWhileHeldAndClicksOnRelease)
{
    Press();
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
    button.SetInteractive(true);
    pointer().Tap(k_OnButton);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIGeneralButtonTest, AClickWithNoCallbackDoesNothing)
{
    button.SetOnClicked({});
    pointer().Tap(k_OnButton);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIGeneralButtonTest, LockedDuringThePressItStillGetsItsSizeBack)
{
    Press();
    button.SetInteractive(false);
    Release();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIGeneralButtonTest, HiddenDuringThePressItComesBackAtFullSize)
{
    Press();
    button.Hide();
    Release();
    button.Show();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIGeneralButtonTest, RemovingItTakesItsListenersOffTheButton)
{
    EXPECT_EQ(engineButton.OnClick().ListenerCount(), 1u);
    world.Destroy(button);
    Frame();
    EXPECT_EQ(engineButton.OnClick().ListenerCount(), 0u);
    pointer().Tap(k_OnButton);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIGeneralButtonTest, AnObjectWithoutAButtonGetsOne)
{
    engine::SceneObject& bare = MakeRect("Bare", nullptr, {});
    auto& added = bare.AddComponent<UIGeneralButton>();
    auto* engineButtonOfBare = bare.GetComponent<engine::ui::Button>();
    ASSERT_NE(engineButtonOfBare, nullptr);
    int bareClicks = 0;
    added.SetOnClicked([&bareClicks] { ++bareClicks; });
    engineButtonOfBare->OnClick().Invoke();
    EXPECT_EQ(bareClicks, 1);
}

TEST_F(UIGeneralButtonTest, ScalesInFromNothingAndOutToHidden)
{
    button.Hide();
    button.ScaleIn(0.3f);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    Frame();
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 0.2f) << "sine-in starts slowly";
    Run(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    button.ScaleOut(0.3f);
    Run(0.35f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(UIGeneralButtonTest, FadesInWithANewCanvasGroupAndOutToHidden)
{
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
        c.Out(button, 0.3f);
        Run(0.1f);
        c.In(button, 0.3f);
        Run(0.5f);
        EXPECT_TRUE(object.ActiveSelf()) << c.Name << ": an earlier hide must not finish after the show";
        EXPECT_FLOAT_EQ(Scale(), 1.0f) << c.Name;
    }
}

}  // namespace
}  // namespace Tallowgate
