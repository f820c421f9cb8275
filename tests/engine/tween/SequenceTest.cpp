/*
 * Checks sequences, which place tweens, pauses and callbacks on one shared timeline. Each test
 * builds a sequence through chained calls, advances the world with Run or Tick, and compares
 * values, logs and completion counts at chosen times. Steps read their start values when their own
 * time comes, so what happens earlier on the timeline decides where they begin. Later tests cover
 * loops, killing, destroyed targets and calls that a sequence refuses.
 */
#include "TweenTestFixture.h"

#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Sequence;
using engine::Tween;
using engine::TweenTarget;
using tweentest::TweenTest;

class SequenceTest : public TweenTest {
protected:
    // A linear tween of `value` to `end`, which notes the frame time of its first write.
    Tween Linear(float& value, float end, float duration, float* startedAt = nullptr)
    {
        return tweens
            .To([&value] { return value; },
                [this, &value, startedAt](float v) {
                    // A negative time means that no write has been noted yet, so callers pass in a
                    // variable set to -1.
                    if (startedAt && *startedAt < 0.0f) {
                        *startedAt = world.Time();
                    }
                    value = v;
                },
                end, duration)
            .SetEase(Ease::Linear);
    }

    std::vector<std::string> log;
};

TEST_F(SequenceTest, StepsRunAtTheirTimes)
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float dStart = -1.0f;
    float zStart = -1.0f;
    int completed = 0;
    Sequence sequence = tweens.CreateSequence();
    // The first x step runs from 0 to 0.5 s with y beside it until 0.3 s. The pause lasts until
    // 0.7 s, where C fires and the second x step starts, to end at 1.2 s. The inserted callback
    // and the z step lie inside that span and add no length.
    sequence.Append(Linear(x, 1.0f, 0.5f))
        .Join(Linear(y, 1.0f, 0.3f))
        .AppendInterval(0.2f)
        .AppendCallback([this] { log.push_back("C@" + std::to_string(std::lround(world.Time() * 100.0f))); })
        .Append(Linear(x, 3.0f, 0.5f, &dStart))
        .InsertCallback(0.1f, [this] { log.push_back("E@" + std::to_string(std::lround(world.Time() * 100.0f))); })
        .Insert(0.2f, Linear(z, 1.0f, 0.1f, &zStart))
        .OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.2f);

    Run(0.3f);
    EXPECT_EQ(y, 1.0f) << "joined step ends after its own 0.3 s";
    // After 0.3 s of its 0.5 s the linear step stands at 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(x, 0.6f, 1e-4f) << "appended first step runs alongside";
    EXPECT_EQ(z, 1.0f);
    EXPECT_NEAR(zStart, 0.2f, 1e-4f) << "an inserted step starts at its time";
    Run(0.2f);
    EXPECT_EQ(x, 1.0f);
    Run(0.2f);
    // Times are logged as whole hundredths of a second, so small float errors in the frame time do
    // not change the text.
    EXPECT_EQ(log, (std::vector<std::string>{"E@10", "C@70"})) << "the callback waits for the pause";
    EXPECT_NEAR(dStart, 0.7f, 1e-4f);
    EXPECT_NEAR(x, 1.0f, 1e-5f) << "the last step starts from where the first one ended";
    // This stops at 1.15 s, just short of the end at 1.2 s, so completion must not have fired yet.
    Run(0.45f);
    EXPECT_TRUE(sequence.IsPlaying());
    EXPECT_EQ(completed, 0);
    Run(0.05f);
    EXPECT_EQ(x, 3.0f);
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, AppendedFadesOfAnEntranceFollowEachOther)
{
    engine::Transform& shine = world.CreateObject("shine").GetTransform();
    shine.SetLocalScale(glm::vec3(0.0f));
    float reward = 0.0f;
    float claim = 0.0f;
    // The parameter is a reference, so the captures reach the caller's float and stay valid after
    // this lambda returns. The address of that float also serves as the target key.
    const auto fade = [this](float& alpha) {
        return tweens.Fade(TweenTarget::ByKey(&alpha), [&alpha] { return alpha; }, [&alpha](float a) { alpha = a; }, 1.0f,
                           0.5f);
    };
    Sequence entrance = tweens.CreateSequence();
    entrance.Append(tweens.Scale(shine, 1.0f, 0.5f).SetEase(Ease::OutBack)).Append(fade(reward)).Append(fade(claim));
    EXPECT_FLOAT_EQ(entrance.Duration(), 1.5f);
    // After 1 s the scale and the first fade have used up 0.5 s each, and the second fade is only
    // about to begin.
    Run(1.0f);
    EXPECT_EQ(shine.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(reward, 1.0f);
    EXPECT_NEAR(claim, 0.0f, 1e-5f) << "the claim button is still transparent after 1 s";
    Run(0.5f);
    EXPECT_EQ(claim, 1.0f);
    EXPECT_FALSE(entrance.IsPlaying());
}

TEST_F(SequenceTest, AStartDelayHoldsEveryStepAndTheirStartValues)
{
    float value = 0.0f;
    float startedAt = -1.0f;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Linear(value, 10.0f, 1.0f, &startedAt)).SetDelay(0.5f);
    Run(0.25f);
    // This change falls within the delay, so the step must pick it up as its start. Half of the
    // way from 4 to 10 is then 7.
    value = 4.0f;
    Run(0.25f);
    EXPECT_NEAR(startedAt, 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(value, 7.0f, 1e-4f) << "the step started from the value it found after the delay";
    Run(0.5f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(sequence.IsPlaying());
}

TEST_F(SequenceTest, ARestartingLoopPutsItsStepsBackToTheirStartValues)
{
    // The guide ring: scale to 2 over 1.6 s with an alpha fade from 0.3 s to 1.1 s, forever.
    float scale = 0.0f;
    float alpha = 1.0f;
    Sequence wave = tweens.CreateSequence();
    // The fade starts 0.3 s into each loop. At the start of a new loop its value still stands at 0
    // from the last one, so the sequence itself has to put it back to 1.
    wave.Append(Linear(scale, 2.0f, 1.6f)).Insert(0.3f, Linear(alpha, 0.0f, 0.8f)).SetLoops(-1, LoopType::Restart);
    Run(1.5f);
    EXPECT_EQ(alpha, 0.0f);
    Run(0.2f);  // 0.1 s into the second loop
    EXPECT_NEAR(scale, 2.0f * 0.1f / 1.6f, 1e-4f);
    EXPECT_EQ(alpha, 1.0f) << "rewound before its own start time";
    Run(0.6f);  // 0.7 s into the second loop
    // The fade has run for 0.7 - 0.3 = 0.4 s of its 0.8 s, so alpha is halfway down.
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    EXPECT_TRUE(wave.IsPlaying());
}

TEST_F(SequenceTest, AYoyoLoopPlaysTheStepsBackwards)
{
    float a = 0.0f;
    float b = 0.0f;
    int completed = 0;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Linear(a, 1.0f, 0.5f))
        .Append(Linear(b, 1.0f, 0.5f))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    // The forward loop takes 1 s. A quarter second into the way back, b has gone from 1 to 0.5
    // while a still waits at its end value.
    Run(1.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-4f) << "the second step runs back first";
    Run(0.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    // The total is now 2 s. Both loops are over, both values are back at 0, and completion fires
    // once for the whole sequence and not once per loop.
    Run(0.25f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, KillWithCompleteRunsEveryStepToItsEndAndKillWithoutStopsThere)
{
    for (const bool complete : {true, false}) {
        // Each pass makes a new object, so the second one also starts from the origin.
        engine::Transform& body = world.CreateObject("body").GetTransform();
        int called = 0;
        int completed = 0;
        Sequence reload = tweens.CreateSequence(TweenTarget::Of(body));
        reload.Append(tweens.LocalMove(body, {0.0f, 0.0f, 1.0f}, 0.3f))
            .AppendInterval(0.2f)
            .AppendCallback([&] { ++called; })
            .Append(tweens.LocalMove(body, {0.0f, 2.0f, 1.0f}, 0.3f))
            .OnComplete([&] { ++completed; });
        Run(0.1f);
        const glm::vec3 before = body.LocalPosition();
        // Only 0.1 s of the first move has played. Completing must still go through the pause, the
        // callback and the second move, in which case body ends at (0, 2, 1) and both counters at
        // 1.
        reload.Kill(complete);
        EXPECT_FALSE(reload.IsPlaying());
        EXPECT_EQ(body.LocalPosition(), complete ? glm::vec3(0.0f, 2.0f, 1.0f) : before);
        EXPECT_EQ(called, complete ? 1 : 0);
        EXPECT_EQ(completed, complete ? 1 : 0);
        // This runs past the full length of 0.8 s to show that a killed sequence neither writes
        // nor calls anything later.
        Run(1.0f);
        EXPECT_EQ(called, complete ? 1 : 0);
        EXPECT_EQ(body.LocalPosition(), complete ? glm::vec3(0.0f, 2.0f, 1.0f) : before);
    }
}

TEST_F(SequenceTest, CompletingARememberedCameraMoveThenStartingAnotherStartsFromItsEnd)
{
    glm::vec3 offset{0.7f, 5.2f, -9.7f};
    // Only a handle is returned. The steps live on in the tween system after s is gone, and they
    // read and write offset through references.
    const auto move = [&](const glm::vec3& to) {
        Sequence s = tweens.CreateSequence();
        s.Append(tweens.To([&] { return offset; }, [&](const glm::vec3& v) { offset = v; }, to, 1.5f));
        return s;
    };
    Sequence remembered = move({7.82f, 3.07f, -6.76f});
    Run(0.5f);
    remembered.Complete();
    EXPECT_EQ(offset, glm::vec3(7.82f, 3.07f, -6.76f));
    remembered = move({1.0f, 1.0f, 1.0f});
    // One frame is enough to tell where the move began. A start at 7.82 leaves x between 1 and
    // 7.82, on its way down.
    world.Tick(k_Dt);
    EXPECT_GT(offset.x, 1.0f) << "the new move starts from the end values of the completed one";
    EXPECT_LT(offset.x, 7.82f);
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsTheRest)
{
    float a = 0.0f;
    float b = 0.0f;
    int completed = 0;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Linear(a, 1.0f, 0.2f))
        .AppendCallback([&] { sequence.Kill(); })
        .Join(Linear(b, 1.0f, 0.2f))
        .OnComplete([&] { ++completed; });
    Run(1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(sequence.IsPlaying());
}

TEST_F(SequenceTest, AStepWhoseTargetIsDestroyedIsSkippedWhileTheRestGoOn)
{
    engine::SceneObject& clip = world.CreateObject("clip");
    engine::Transform& other = world.CreateObject("other").GetTransform();
    int completed = 0;
    // The sequence has no target of its own, so losing clip ends just the jump. The move of the
    // other object still reaches its end after 2 s and the sequence completes.
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(tweens.Jump(clip.GetTransform(), {-4.0f, -3.0f, 0.0f}, 3.0f, 1, 2.0f))
        .Join(tweens.Move(other, {1.0f, 0.0f, 0.0f}, 2.0f))
        .OnComplete([&] { ++completed; });
    Run(0.5f);
    world.Destroy(clip);
    Run(1.5f);
    EXPECT_EQ(other.Position(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, ASequenceOfADestroyedTargetStopsWithoutFiring)
{
    engine::SceneObject& cartridge = world.CreateObject("cartridge");
    int completed = 0;
    // Here the target belongs to the whole sequence, so destroying it ends everything. The
    // callback step and the completion raise the same counter, and a result of 0 rules out both.
    Sequence sequence = tweens.CreateSequence(TweenTarget::Of(cartridge));
    sequence.AppendInterval(1.0f).AppendCallback([&] { ++completed; }).OnComplete([&] { ++completed; });
    world.Destroy(cartridge);
    Run(2.0f);
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_EQ(completed, 0);
}

TEST_F(SequenceTest, StepsCannotBeAddedLateNestedOrKilledOnTheirOwn)
{
    float a = 0.0f;
    float b = 0.0f;
    Sequence sequence = tweens.CreateSequence();
    Tween step = Linear(a, 1.0f, 1.0f);
    sequence.Append(step);
    Sequence inner = tweens.CreateSequence();
    sequence.Append(inner);
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f) << "sequences do not nest";
    // A step in a sequence is controlled by that sequence, so this call has no effect and the step
    // still plays after the tick.
    step.Kill();
    world.Tick(k_Dt);
    // The tick has started the sequence, which fixes its steps. This call is refused and the
    // duration stays at 1 s.
    sequence.Append(Linear(b, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f) << "a started sequence takes no steps";
    EXPECT_TRUE(step.IsPlaying()) << "a step plays while its sequence plays";
    EXPECT_GT(a, 0.0f);
    Run(1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(step.IsPlaying());
}

TEST_F(SequenceTest, ACallbackStepMayStartAnEndlessTweenThatKillByTargetStops)
{
    // The unlock screen: a pause, then a call that shows the shine and spins it for good.
    engine::Transform& shine = world.CreateObject("shine").GetTransform();
    Sequence entrance = tweens.CreateSequence();
    entrance.AppendInterval(0.3f).AppendCallback([&] {
        // The new tween is not a step of the sequence. That lets the sequence finish while the
        // spin goes on until it is killed by its target.
        tweens.LocalRotate(shine, {0.0f, 0.0f, 360.0f}, 10.0f, RotateMode::FullTurn)
            .SetEase(Ease::Linear)
            .SetLoops(2147483647, LoopType::Restart);
    });
    // The spin begins at 0.3 s, so 5 s of its 10 s turn have passed, which is 180 degrees.
    Run(5.3f);
    EXPECT_NEAR(shine.Up().y, -1.0f, 1e-3f) << "half a turn 5 s after the call";
    EXPECT_FALSE(entrance.IsPlaying());
    EXPECT_EQ(tweens.Kill(TweenTarget::Of(shine)), 1);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstFrame)
{
    int completed = 0;
    // With no steps the length is zero, yet completion waits for the first tick, so a callback
    // attached right after creation is still heard.
    const Sequence sequence = tweens.CreateSequence().OnComplete([&] { ++completed; });
    world.Tick(k_Dt);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequence.IsPlaying());
}

}  // namespace
