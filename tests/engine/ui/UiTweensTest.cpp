/*
 * Runs fades on a canvas group and on a text, ticks the world in fixed steps and compares the
 * alpha with the value due at that time. Linear easing makes those values easy to work out. It
 * also covers how a fade ends: on completion, when killed through its object, or when its
 * component is destroyed.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

class UiTweensTest : public uitest::UiFixture {
protected:
    engine::TweenSystem& tweens() { return engine::TweenSystem::Of(world); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            world.Tick(k_Dt);
        }
    }
};

TEST_F(UiTweensTest, CanvasGroupFadesToItsTargetAndCompletes)
{
    auto& group = MakeRect("View", nullptr, {}).AddComponent<engine::ui::CanvasGroup>();
    group.SetAlpha(0.0f);
    bool done = false;
    engine::ui::UiTweens::Fade(tweens(), group, 1.0f, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&done] { done = true; });
    // Fifteen frames are 0.25 s of the 0.5 s fade.
    Frames(15);
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.01f) << "half-way after a quarter second";
    Frames(15);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(UiTweensTest, GraphicFadeKeepsItsColourAndStopsWithItsObject)
{
    engine::SceneObject& object = MakeRect("Label", nullptr, {});
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    engine::ui::UiTweens::Fade(tweens(), text, 0.0f, 1.0f).SetEase(engine::Ease::Linear);
    Frames(30);
    // Passes the current alpha back in, so only the colour changes. After 36 of 60 frames the
    // alpha is 1 - 0.6 = 0.4.
    text.SetColor({0.0f, 1.0f, 0.0f, text.Color().a});  // a colour change during the fade
    Frames(6);
    EXPECT_EQ(glm::vec3(text.Color()), glm::vec3(0.0f, 1.0f, 0.0f)) << "only the alpha is tweened";
    EXPECT_NEAR(text.Color().a, 0.4f, 0.01f);

    EXPECT_EQ(tweens().Kill(engine::TweenTarget::Of(object)), 1) << "the fade belongs to the label's object";
    const float stopped = text.Color().a;
    Frames(10);
    EXPECT_EQ(text.Color().a, stopped);

    engine::ui::UiTweens::Fade(tweens(), text, 1.0f, 1.0f);
    // Destroys the component alone; its object stays.
    world.Destroy(text);
    Frames(10);  // the fade ends quietly with its component
}

}  // namespace
