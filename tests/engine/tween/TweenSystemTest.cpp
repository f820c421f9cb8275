/*
 * Checks single tweens from their creation to their end. A tween reads its start value through a
 * getter or from a transform when its delay is over, then writes an eased value in each frame and
 * lands exactly on its end. The tests advance the world with Run or Tick and look at values,
 * callbacks and handles. They also fix the place of tweens after Update in the frame, the effect
 * of destroyed targets, and the reuse of pool slots without reviving old handles.
 */
#include "TweenTestFixture.h"

#include "engine/scene/SceneObject.h"
#include "support/HookRecorder.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tween;
using engine::TweenTarget;
using tweentest::TweenTest;

// ---------------------------------------------------------------------------------------
// Value tweens of every kind reach their ends exactly
// ---------------------------------------------------------------------------------------

template <typename T>
struct Ends;
// The typed test below takes its start and end values from these specialisations. The general
// template is only declared, so a type added to ValueTypes without its own specialisation does not
// compile.
template <>
struct Ends<float> {
    static float Start() { return 0.0f; }
    static float End() { return 20000.0f; }
};
template <>
struct Ends<glm::vec2> {
    // In floats, 0.1 + (7.3 - 0.1) need not give 7.3 back. Reaching such ends exactly means that
    // the end value itself has to be written last.
    static glm::vec2 Start() { return {0.1f, -3.0f}; }
    static glm::vec2 End() { return {7.3f, 2.9f}; }
};
template <>
struct Ends<glm::vec3> {
    static glm::vec3 Start() { return {0.7f, 5.2f, -9.7f}; }
    static glm::vec3 End() { return {7.82f, 3.07f, -6.76f}; }
};
template <>
struct Ends<glm::vec4> {
    static glm::vec4 Start() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static glm::vec4 End() { return {0.3f, 0.6f, 0.9f, 0.0f}; }
};
template <>
struct Ends<glm::quat> {
    static glm::quat Start() { return engine::EulerToQuat({28.069f, -4.5f, 0.0f}); }
    static glm::quat End() { return engine::EulerToQuat({15.6f, -48.1f, 0.0f}); }
};

template <typename T>
class ValueTweenTest : public TweenTest {};
using ValueTypes = ::testing::Types<float, glm::vec2, glm::vec3, glm::vec4, glm::quat>;
// The test body is compiled and run once for each type in the list. Its fixture depends on the
// type, so inherited members such as tweens and Run must be reached through this.
TYPED_TEST_SUITE(ValueTweenTest, ValueTypes);

TYPED_TEST(ValueTweenTest, ReachesItsEndExactlyOnTheFrameItsTimeIsUp)
{
    TypeParam value = Ends<TypeParam>::Start();
    int completed = 0;
    const Tween tween = this->tweens
                            .To([&] { return value; }, [&](const TypeParam& v) { value = v; }, Ends<TypeParam>::End(),
                                0.4f)
                            .OnComplete([&] { ++completed; });
    const float dt = 1.0f / 60.0f;  // 24 frames sum to a hair under 0.4 in floats
    // After 23 of 24 frames the tween must still be playing and away from its end, so finishing a
    // frame early is also an error.
    this->Run(23 * dt, dt);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NE(value, Ends<TypeParam>::End());
    // The summed frame times fall slightly short of the duration here. The tween must still end in
    // this frame, without an extra one for the rounding error.
    this->Run(dt, dt);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(value, Ends<TypeParam>::End());
    EXPECT_EQ(completed, 1);
    // Running on shows that completion does not fire a second time.
    this->Run(0.5f, dt);
    EXPECT_EQ(completed, 1);
}

// ---------------------------------------------------------------------------------------
// Start, delay and easing
// ---------------------------------------------------------------------------------------

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayIsOver)
{
    float value = 0.0f;
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 20.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_EQ(value, 0.0f) << "nothing is written during the delay";
    // The start is read only after the 0.5 s delay, so this value is the one that counts. At 1 s
    // half of the duration is over, and half of the way from 10 to 20 is 15.
    value = 10.0f;
    Run(0.75f);
    EXPECT_NEAR(value, 15.0f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(value, 20.0f);
}

TEST_F(TweenTest, EasingShapesTheWayAndUnsetEasingsUseTheDefault)
{
    struct Case {
        bool setEase;
        Ease ease;
        float expectedAtHalf;
    };
    const Case cases[] = {
        {true, Ease::Linear, 5.0f},
        {true, Ease::InSine, 10.0f * (1.0f - std::cos(3.14159265f / 4.0f))},
        {false, Ease::OutQuad, 7.5f},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
        if (c.setEase) {
            tween.SetEase(c.ease);
        }
        Run(0.5f);
        EXPECT_NEAR(value, c.expectedAtHalf, 1e-4f) << static_cast<int>(c.ease);
        Run(0.5f);
        EXPECT_EQ(value, 10.0f);
    }
}

TEST_F(TweenTest, TheDefaultEasingIsASettingOfTheFacility)
{
    // The default is set before the tween is made. With a linear curve half of the time gives 5,
    // where OutQuad would give 7.5.
    tweens.SetDefaultEase(Ease::Linear);
    float value = 0.0f;
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(TweenTest, OutBackPassesTheEndAndComesBack)
{
    float value = 0.0f;
    float highest = 0.0f;
    // The highest value is recorded in the setter because the overshoot lies between the start and
    // the end and is gone by the time Run returns.
    tweens.To([&] { return value; }, [&](float v) { value = v; highest = std::max(highest, v); }, 1.0f, 0.15f)
        .SetEase(Ease::OutBack);
    // Steps of 0.01 s give about 15 writes in the 0.15 s of the tween, enough to catch the peak.
    // Larger steps could jump over it.
    Run(0.3f, 0.01f);
    EXPECT_GT(highest, 1.05f);
    EXPECT_EQ(value, 1.0f);
}

// ---------------------------------------------------------------------------------------
// Transform shortcuts
// ---------------------------------------------------------------------------------------

TEST_F(TweenTest, MoveWorksInWorldSpaceAndLocalMoveInTheParentsSpace)
{
    engine::SceneObject& parent = world.CreateObject("parent");
    // The parent stands at x = 10 without rotation or scale. A world target of x = 12 therefore
    // means a local x of 2, and a local y of 3 means the world point (10, 3, 0).
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    engine::Transform& a = world.CreateObject("a", &parent).GetTransform();
    engine::Transform& b = world.CreateObject("b", &parent).GetTransform();
    tweens.Move(a, {12.0f, 0.0f, 0.0f}, 0.5f);
    tweens.LocalMove(b, {0.0f, 3.0f, 0.0f}, 0.5f);
    Run(0.5f);
    EXPECT_EQ(a.LocalPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.Position(), glm::vec3(10.0f, 3.0f, 0.0f));
}

TEST_F(TweenTest, JumpsHopAboveThePathAndLandExactlyOnTheTarget)
{
    struct Case {
        int jumps;
        float atQuarter;  // height above the straight path at a quarter of the time
        float atHalf;
    };
    // With a height of 2, a single hop is 0.75 * 2 = 1.5 above the path at a quarter of the time
    // and at its top at half. Two hops reach their first top at a quarter and touch the path at
    // half.
    const Case cases[] = {{1, 0.75f * 2.0f, 2.0f}, {2, 2.0f, 0.0f}};
    for (const Case& c : cases) {
        engine::Transform& t = world.CreateObject("jumper").GetTransform();
        t.SetPosition({0.0f, 1.0f, 0.0f});
        tweens.Jump(t, {4.0f, 0.0f, 2.0f}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
        Run(0.25f);
        // The straight path falls from y = 1 to 0 and is at 0.75 here. The hop comes on top of it,
        // so one jump gives 2.25 and two jumps give 2.75.
        EXPECT_NEAR(t.Position().y, 0.75f + c.atQuarter, 1e-4f) << c.jumps;
        Run(0.25f);
        EXPECT_NEAR(t.Position().x, 2.0f, 1e-4f);
        EXPECT_NEAR(t.Position().y, 0.5f + c.atHalf, 1e-4f) << c.jumps;
        Run(0.5f);
        EXPECT_EQ(t.Position(), glm::vec3(4.0f, 0.0f, 2.0f));
    }
}

TEST_F(TweenTest, ALocalJumpLandsOnItsLocalTargetUnderAMovedParent)
{
    engine::SceneObject& runner = world.CreateObject("runner");
    runner.GetTransform().SetPosition({3.0f, 0.0f, 40.0f});
    engine::Transform& gun = world.CreateObject("gun", &runner).GetTransform();
    gun.SetLocalPosition({-1.0f, 0.5f, -2.0f});
    tweens.LocalJump(gun, {0.4f, 0.0f, 0.0f}, 1.5f, 1, 0.5f);
    Run(0.25f);
    // The straight path goes down from 0.5 to 0, so a height above 0.5 halfway can come only from
    // the hop.
    EXPECT_GT(gun.LocalPosition().y, 0.5f);
    Run(0.25f);
    EXPECT_EQ(gun.LocalPosition(), glm::vec3(0.4f, 0.0f, 0.0f));
}

TEST_F(TweenTest, RotationsTakeTheShortestWayUnlessAFullTurnIsAskedFor)
{
    engine::Transform& shortest = world.CreateObject("shortest").GetTransform();
    shortest.SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    // From 10 to 350 degrees the short way is 20 degrees back through 0. Halfway the object faces
    // straight ahead, while blending the plain numbers would give 180.
    tweens.LocalRotate(shortest, glm::vec3(0.0f, 350.0f, 0.0f), 1.0f).SetEase(Ease::Linear);

    engine::Transform& shine = world.CreateObject("shine").GetTransform();
    tweens.LocalRotate(shine, {0.0f, 0.0f, 360.0f}, 1.0f, RotateMode::FullTurn).SetEase(Ease::Linear);
    engine::Transform& still = world.CreateObject("still").GetTransform();
    // As an orientation, 360 degrees equals 0, so the shortest way has nothing to turn. A real
    // spin needs FullTurn, as used for shine above.
    tweens.LocalRotate(still, glm::vec3(0.0f, 0.0f, 360.0f), 1.0f).SetEase(Ease::Linear);

    Run(0.5f);
    const glm::vec3 forward = shortest.Forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f) << "passes through 0 degrees, not 180";
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    const glm::vec3 up = shine.Up();
    EXPECT_NEAR(up.y, -1.0f, 1e-4f) << "half of a full turn is upside down";
    EXPECT_NEAR(still.Up().y, 1.0f, 1e-4f) << "360 degrees the shortest way is no turn";
    Run(0.5f);
    EXPECT_NEAR(shine.Up().y, 1.0f, 1e-4f);
    EXPECT_NEAR(shortest.LocalEulerAngles().y, 350.0f, 1e-3f);
}

TEST_F(TweenTest, WorldRotationAndScaleReachTheirTargets)
{
    engine::SceneObject& parent = world.CreateObject("parent");
    // The turned parent makes local and world rotation differ. Writing the target straight into
    // the local rotation would fail the check below.
    parent.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    engine::Transform& t = world.CreateObject("cartridge", &parent).GetTransform();
    const glm::quat entrance = engine::EulerToQuat({0.0f, 0.0f, 90.0f});
    tweens.Rotate(t, entrance, 0.2f);
    tweens.Scale(t, 0.5f, 0.3f);
    Run(0.3f);
    // A quaternion and its negative stand for the same rotation, so the turned up vectors are
    // compared and not the four components.
    EXPECT_LT(glm::length(t.Rotation() * engine::k_Up - entrance * engine::k_Up), 1e-4f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.5f));
}

TEST_F(TweenTest, PunchesSwingAroundTheirStartAndEndExactlyThere)
{
    struct Case {
        float elasticity;
        float lowest;  // lowest scale on the way
    };
    // The punch adds 0.4, so the first swing reaches 1.4. With full elasticity the swing back is
    // half as large and goes down to 1 - 0.5 * 0.4 = 0.8, and with none it does not go below 1.
    const Case cases[] = {{1.0f, 1.0f - 0.5f * 0.4f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        engine::Transform& label = world.CreateObject("label").GetTransform();
        float highest = 1.0f;
        float lowest = 1.0f;
        // The zero passed for the number of swings is raised to the least of two, which puts the
        // turning points at a third and two thirds of the time.
        tweens.PunchScale(label, glm::vec3(0.4f), 0.15f, 0, c.elasticity)
            .SetEase(Ease::Linear)
            .OnUpdate([&] {
                highest = std::max(highest, label.LocalScale().x);
                lowest = std::min(lowest, label.LocalScale().x);
            });
        // Steps of 0.005 s place frames 10 and 20 at 0.05 and 0.10 s, right on the turning points.
        // Coarser steps could miss the extremes that are compared here.
        Run(0.15f, 0.005f);
        EXPECT_NEAR(highest, 1.4f, 1e-4f) << "the first swing is the full punch";
        EXPECT_NEAR(lowest, c.lowest, 1e-4f);
        EXPECT_EQ(label.LocalScale(), glm::vec3(1.0f));
    }
}

TEST_F(TweenTest, ARecoilPunchReturnsTheGunToItsRestingPlace)
{
    engine::Transform& model = world.CreateObject("model").GetTransform();
    const glm::vec3 rest{0.1f, 0.2f, 0.3f};
    model.SetLocalPosition(rest);
    tweens.PunchPosition(model, {0.0f, 0.0f, -0.2f}, 0.15f, 1, 1.0f);
    // No easing is set, so OutQuad applies. A sixth of the time becomes about 0.31 of the way,
    // close to the first turning point at a third, and most of the 0.2 kick is visible.
    Run(0.025f, 0.025f);
    EXPECT_LT(model.LocalPosition().z, rest.z - 0.1f);
    // This completes the 0.15 s. The final position must equal rest bit for bit, or repeated shots
    // would slowly move the model.
    Run(0.125f, 0.025f);
    EXPECT_EQ(model.LocalPosition(), rest);
}

// ---------------------------------------------------------------------------------------
// Fades
// ---------------------------------------------------------------------------------------

TEST_F(TweenTest, FadesReachTheirAlphaAndAColourFadeKeepsItsHue)
{
    float groupAlpha = 0.0f;
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    int group = 0;
    int image = 0;
    // A key is just an address that names the target, so things that are not scene objects can be
    // faded and later killed by that address.
    tweens.Fade(TweenTarget::ByKey(&group), [&] { return groupAlpha; }, [&](float a) { groupAlpha = a; }, 1.0f, 0.5f);
    tweens.FadeColour(TweenTarget::ByKey(&image), [&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.0f,
                      0.8f);
    Run(0.4f);
    colour.r = 0.25f;  // the image is tinted while it fades
    Run(0.4f);
    EXPECT_EQ(groupAlpha, 1.0f);
    // The red set halfway survives because the fade reads the current colour in each frame and
    // replaces only its alpha.
    EXPECT_EQ(colour, glm::vec4(0.25f, 1.0f, 1.0f, 0.0f));
}

// ---------------------------------------------------------------------------------------
// Killing and completing
// ---------------------------------------------------------------------------------------

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndFiresTheCallbackKillWithoutDoesNeither)
{
    for (const bool complete : {true, false}) {
        engine::Transform& t = world.CreateObject("t").GetTransform();
        int completed = 0;
        Tween tween = tweens.Move(t, {5.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        Run(0.5f);
        // The kill comes halfway. Without completion x stays at 2.5, and with completion it jumps
        // to 5 and the callback fires.
        tween.Kill(complete);
        EXPECT_FALSE(tween.IsPlaying());
        const float x = t.Position().x;
        EXPECT_NEAR(x, complete ? 5.0f : 2.5f, 1e-5f);
        if (complete) {
            // The check above allows a small error for the halfway value. A completed tween has to
            // match its end exactly.
            EXPECT_EQ(x, 5.0f);
        }
        EXPECT_EQ(completed, complete ? 1 : 0);
        Run(1.0f);
        EXPECT_EQ(t.Position().x, x) << "a killed tween writes nothing more";
        EXPECT_EQ(completed, complete ? 1 : 0);
        // The tween is already over, so asking for completion now must neither move the object nor
        // fire the callback again.
        tween.Kill(true);
        EXPECT_EQ(completed, complete ? 1 : 0) << "killing a finished tween again does nothing";
    }
}

TEST_F(TweenTest, CompletingATweenThatHasNotStartedTakesItsStartValuesFirst)
{
    engine::Transform& t = world.CreateObject("t").GetTransform();
    int completed = 0;
    Tween tween = tweens.Scale(t, 2.0f, 0.3f).SetDelay(1.0f).OnComplete([&] { ++completed; });
    // No frame has run and the 1 s delay is still open. Completion has to skip the delay, take the
    // start values and write the end in this one call.
    tween.Complete();
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillingByTargetStopsOnlyThatTargetsTweens)
{
    engine::Transform& badge = world.CreateObject("badge").GetTransform();
    engine::Transform& other = world.CreateObject("other").GetTransform();
    int material = 0;
    float alpha = 1.0f;
    int completed = 0;
    tweens.Scale(badge, 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    tweens.Move(badge, {1.0f, 0.0f, 0.0f}, 1.0f);
    const Tween keep = tweens.Move(other, {1.0f, 0.0f, 0.0f}, 1.0f);
    const Tween fade =
        tweens.Fade(TweenTarget::ByKey(&material), [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f);
    Run(0.1f);
    const glm::vec3 scaleBefore = badge.LocalScale();

    // The scale and the move count as two separate tweens of badge. The move of the other object
    // and the keyed fade are not included.
    EXPECT_EQ(tweens.PlayingCount(TweenTarget::Of(badge)), 2);
    EXPECT_EQ(tweens.Kill(TweenTarget::Of(badge)), 2);
    EXPECT_EQ(tweens.PlayingCount(TweenTarget::Of(badge)), 0);
    EXPECT_EQ(badge.LocalScale(), scaleBefore) << "stopped where it was";
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(keep.IsPlaying());

    // Completion is asked for here, so alpha jumps to its end value of 0. The return value is the
    // number of tweens that were ended.
    EXPECT_EQ(tweens.Kill(TweenTarget::ByKey(&material), true), 1);
    EXPECT_FALSE(fade.IsPlaying());
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_TRUE(keep.IsPlaying());
}

TEST_F(TweenTest, KillingAndCompletingAnEndlessTweenEndsAtItsEndValues)
{
    engine::Transform& badge = world.CreateObject("badge").GetTransform();
    int completed = 0;
    tweens.Scale(badge, 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Run(0.6f);  // half way back in the second loop
    tweens.Kill(TweenTarget::Of(badge), true);
    // An endless back and forth has no last loop that could decide where it stops. Completion uses
    // the end value of the tween, even though it was on its way back to the start.
    EXPECT_EQ(badge.LocalScale(), glm::vec3(1.2f));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompletingAVeryLongRepeatFinishesAtOnce)
{
    engine::Transform& shine = world.CreateObject("shine").GetTransform();
    const Tween spin = tweens.LocalRotate(shine, {0.0f, 0.0f, 360.0f}, 10.0f, RotateMode::FullTurn)
                           .SetEase(Ease::Linear)
                           .SetLoops(2147483647, LoopType::Restart);
    Run(2.5f);
    EXPECT_TRUE(spin.IsPlaying());
    tweens.KillAll(true);
    EXPECT_FALSE(spin.IsPlaying());
    // A full turn ends in the pose it began in, so shine is upright again.
    EXPECT_NEAR(shine.Up().y, 1.0f, 1e-4f);
}

// ---------------------------------------------------------------------------------------
// Loops
// ---------------------------------------------------------------------------------------

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth)
{
    struct Case {
        int loops;
        LoopType type;
        float at1_25;  // value after 1.25 s
        float atEnd;   // value once every loop has played
    };
    // After 1.25 s the second loop is a quarter through. Restart is then at 2.5 and Yoyo, on its
    // way back, at 7.5. At the end an even number of Yoyo loops leaves the value at the start, and
    // an odd number leaves it at the end.
    const Case cases[] = {
        {3, LoopType::Restart, 2.5f, 10.0f},
        {2, LoopType::Yoyo, 7.5f, 0.0f},
        {3, LoopType::Yoyo, 7.5f, 10.0f},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        int completed = 0;
        const Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                                .SetEase(Ease::Linear)
                                .SetLoops(c.loops, c.type)
                                .OnComplete([&] { ++completed; });
        Run(1.25f);
        EXPECT_NEAR(value, c.at1_25, 1e-4f) << c.loops;
        // This stops one frame before the last loop is over, so the next single frame must be the
        // one that ends the tween.
        Run(static_cast<float>(c.loops) - 1.25f - k_Dt);
        EXPECT_TRUE(tween.IsPlaying());
        EXPECT_EQ(completed, 0);
        Run(k_Dt);
        EXPECT_FALSE(tween.IsPlaying());
        EXPECT_EQ(value, c.atEnd);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, MinusOneLoopsPlaysForever)
{
    float value = 0.0f;
    const Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.2f, 0.4f)
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, LoopType::Yoyo);
    // At 0.4 s a loop this covers 250 loops. The value has to stay within its range and the tween
    // must not run out.
    Run(100.0f, 0.1f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.2f);
}

TEST_F(TweenTest, ABigFramePassesOverWholeLoopsAndKeepsTheirDirection)
{
    float value = 0.0f;
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    // One tick spans all those loops, so the direction has to follow from the loop number: an even
    // one goes forward, and a quarter of 10 is 2.5. The wide tolerance allows for float rounding
    // at times near 100 s.
    world.Tick(100.025f);  // 1000 loops and a quarter: loop 1000 goes forward
    EXPECT_NEAR(value, 2.5f, 0.05f);
}

// ---------------------------------------------------------------------------------------
// Place in the frame
// ---------------------------------------------------------------------------------------

TEST_F(TweenTest, TweensRunAfterUpdateAndOneMadeInUpdateMovesInThatFrame)
{
    auto& gate = world.CreateObject("gate").AddComponent<support::HookRecorder>();
    float value = 0.0f;
    // The hook runs in the Update part of the frame. It creates the tween in frame 1 and
    // overwrites the value in later frames.
    gate.onUpdate = [&] {
        if (world.FrameCount() == 1) {
            tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
        } else {
            value = 100.0f;  // the tween writes after this
        }
    };
    world.Tick(0.1f);
    // The tween was created during this tick and has already moved by the full step of 0.1 s.
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    world.Tick(0.1f);
    // Update set the value to 100 just before, but the tween still writes 2. The start is read
    // once, and the later place in the frame lets the tween win.
    EXPECT_NEAR(value, 2.0f, 1e-5f);
    EXPECT_EQ(engine::TweenSystem::Of(world).PlayingCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Targets that are destroyed
// ---------------------------------------------------------------------------------------

TEST_F(TweenTest, ATweenOfADestroyedTargetStopsWithoutTouchingItOrFiring)
{
    engine::SceneObject& money = world.CreateObject("money");
    int writes = 0;
    int completed = 0;
    const Tween value = tweens.To([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f, TweenTarget::Of(money))
                            .OnComplete([&] { ++completed; });
    const Tween move = tweens.Jump(money.GetTransform(), {0.0f, 0.0f, 5.0f}, 2.0f, 1, 0.5f).OnComplete([&] {
        ++completed;
    });
    Run(0.2f);
    // Destroying only marks the object, which lives on until the end of the next tick. That
    // explains the one further write allowed below.
    world.Destroy(money);
    const int writesBefore = writes;
    world.Tick(k_Dt);  // still there this frame; freed at its end
    // Without the destruction both tweens would have reached their ends by now, so a completion
    // count of 0 shows that they were really dropped.
    Run(1.0f);
    EXPECT_FALSE(value.IsPlaying());
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_EQ(writes, writesBefore + 1);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, AComponentsTweensBelongToItsObjectAndStopWhenTheComponentAloneGoes)
{
    engine::SceneObject& button = world.CreateObject("button");
    auto& group = button.AddComponent<support::HookRecorder>();  // stands in for a canvas group
    int writes = 0;
    const auto fade = [&] {
        return tweens.Fade(TweenTarget::Of(group), [] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f);
    };
    fade();
    // The fade was given the component as its target, yet it is counted under the object that
    // holds it, and killing by that object finds it too.
    EXPECT_EQ(tweens.PlayingCount(TweenTarget::Of(button)), 1);
    EXPECT_EQ(tweens.Kill(TweenTarget::Of(button)), 1) << "killing the object's tweens finds the fade";

    const Tween second = fade();
    world.Tick(k_Dt);
    // Only the component goes here. Its fade must stop although the object stays alive, so the
    // lifetime of the component is followed as well as the object it belongs to.
    world.Destroy(group);
    world.Tick(k_Dt);  // freed at the end of this frame
    const int writesBefore = writes;
    Run(0.5f);
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_EQ(writes, writesBefore);
    EXPECT_NE(engine::Object::Resolve(button.Id()), nullptr);
}

// ---------------------------------------------------------------------------------------
// Handles, the pool and callbacks
// ---------------------------------------------------------------------------------------

TEST_F(TweenTest, AnOldHandleStaysDeadAfterItsSlotIsReused)
{
    float a = 0.0f;
    float b = 0.0f;
    Tween first = tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.1f);
    Run(0.1f);
    ASSERT_FALSE(first.IsPlaying());
    // The capacity is read after the first tween has ended. If it is unchanged after the next
    // creation, the free slot was taken again.
    const std::size_t capacity = tweens.PoolCapacity();
    const Tween second = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    EXPECT_EQ(tweens.PoolCapacity(), capacity) << "the finished tween's slot is reused";
    first.Kill(true);
    // Calls on a dead handle do nothing but can still be chained. If one got through to the reused
    // slot, the second tween would get a delay and loops and would not reach 1 after 1 s.
    first.SetLoops(5).SetDelay(3.0f).OnComplete([] { FAIL() << "a dead handle must not reach the new tween"; });
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    // Both handles may refer to the same slot, so equality has to tell the tweens apart and not
    // just their places in the pool.
    EXPECT_FALSE(first == second);
    Run(1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(Tween{}.IsPlaying());
}

TEST_F(TweenTest, SteadyPlayReusesThePoolInsteadOfGrowingIt)
{
    std::vector<engine::Transform*> crates;
    for (int i = 0; i < 50; ++i) {
        crates.push_back(&world.CreateObject("crate").GetTransform());
    }
    auto frame = [&](int n) {
        for (engine::Transform* crate : crates) {
            tweens.PunchScale(*crate, glm::vec3(0.1f), 0.15f, 0, 1.0f);
        }
        // The steps are 0.050, 0.051 and 0.052 s in turn. Three in a row last at least 0.15 s, so
        // each punch ends in its third frame and the number of live tweens levels off during the
        // first ten frames.
        world.Tick(0.05f + 0.001f * static_cast<float>(n % 3));
    };
    for (int n = 0; n < 10; ++n) {
        frame(n);
    }
    const std::size_t warm = tweens.PoolCapacity();
    for (int n = 0; n < 500; ++n) {
        frame(n);
    }
    EXPECT_EQ(tweens.PoolCapacity(), warm);
}

TEST_F(TweenTest, ATweenStartedByACallbackFirstMovesOnTheNextFrame)
{
    float value = 0.0f;
    std::vector<std::uint64_t> writes;
    tweens.To([] { return 0.0f; }, [](float) {}, 1.0f, 0.1f).OnComplete([&] {
        // The new tween is made while the system is handling tweens. It must wait for the next
        // frame, even if it lands in a slot that is still to be visited.
        tweens.To([&] { return value; }, [&](float v) { value = v; writes.push_back(world.FrameCount()); }, 1.0f, 0.1f);
    });
    Run(0.1f);
    EXPECT_TRUE(writes.empty());
    world.Tick(k_Dt);
    // Run took frames 1 and 2, and the first tween completed in frame 2. The new one therefore
    // writes for the first time in frame 3, and its single entry shows no earlier write.
    EXPECT_EQ(writes, (std::vector<std::uint64_t>{3}));
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteTheirOwnTween)
{
    float value = 0.0f;
    int updates = 0;
    int completed = 0;
    Tween self;
    // The callbacks hold self by reference. They run only once the world is ticked, and by then
    // the finished chain has been assigned to it.
    self = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
               .OnUpdate([&] {
                   ++updates;
                   self.Complete();  // again from inside the completion run: ignored
               })
               .OnComplete([&] {
                   ++completed;
                   self.Kill();
               });
    // The first step calls OnUpdate, which completes the tween. Completion writes 10 and calls
    // OnUpdate again, where the nested Complete is ignored, and then OnComplete runs once and its
    // Kill finds nothing left to end.
    Run(0.5f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 2) << "the step's update, then the completion's";
    EXPECT_FALSE(self.IsPlaying());
}

TEST_F(TweenTest, BadArgumentsStartNothingOrEndAtOnce)
{
    std::function<float()> noGetter;
    // An empty getter cannot supply a start value, so no tween is made and the returned handle is
    // dead from the beginning.
    const Tween none = tweens.To(noGetter, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(none.IsPlaying());

    float value = 0.0f;
    int completed = 0;
    // A negative duration counts as no length, so the tween writes its end and completes in the
    // first tick.
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 3.0f, -1.0f).OnComplete([&] { ++completed; });
    // Each loop takes no time, so counting loops against the frame time would never finish. The
    // tween has to end at once despite the -1.
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.0f).SetLoops(-1);
    world.Tick(k_Dt);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.PlayingCount(), 0) << "endless loops of no length end at once";
}

}  // namespace
