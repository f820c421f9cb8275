// The finger on the run: the first touch starts the run, horizontal drags steer with the
// sensitivity, a new touch goes on without a jump, and the UI keeps its presses.
#include "RunnerTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tallowgate::InputManager;
using Tallowgate::PlayerController;

// One frame of pointer activity, then a tick.
struct Step {
    // Tap presses and releases within one step, before the tick, while Hold sends nothing and only
    // lets a frame pass.
    enum class Kind { Press, Move, Release, Tap, Hold } kind;
    // Pixels across the 1080 wide reference screen, with the centre as default. Hold ignores it.
    float x = 540.0f;
};
using K = Step::Kind;

// Each step ends in exactly one tick, so the input manager meets every pointer change in a frame
// of its own. The height stays at 960, which makes every drag purely horizontal. It takes the
// world as a parameter so that table cases can play steps in a world of their own.
void PlaySteps(runner_test::RunnerTestWorld& env, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        const glm::vec2 at{step.x, 960.0f};
        switch (step.kind) {
        case Step::Kind::Press: env.Pointer().Press(at); break;
        case Step::Kind::Move: env.Pointer().MoveTo(at); break;
        case Step::Kind::Release: env.Pointer().Release(at); break;
        case Step::Kind::Tap: env.Pointer().Tap(at); break;
        case Step::Kind::Hold: break;
        }
        env.Tick();
    }
}

class InputManagerTest : public ::testing::Test {
protected:
    void Play(const std::vector<Step>& steps) { PlaySteps(m_Env, steps); }

    // A "Play" button of 200 x 100 pixels centred at (540, 960) on the reference screen.
    void AddButtonUnderTheFinger()
    {
        engine::World& world = m_Env.World();
        engine::SceneObject& canvasObject = world.CreateObject("Canvas");
        // The canvas is kept off the safe area so that the button's place on the screen does not
        // depend on it.
        canvasObject.AddComponent<engine::ui::Canvas>().SetFitSafeArea(false);
        engine::SceneObject& object = world.CreateObject("Play", &canvasObject);
        auto& rect = object.AddComponent<engine::ui::RectTransform>();
        rect.SetSizeDelta({200.0f, 100.0f});
        object.AddComponent<engine::ui::Image>();
        object.AddComponent<engine::ui::Button>();
    }

    // Members are initialised in the order of declaration: the world has to exist before the
    // runner and the input manager are spawned into it.
    runner_test::RunnerTestWorld m_Env;
    PlayerController& m_Player = m_Env.SpawnRunner();
    InputManager& m_Input = m_Env.SpawnInput();
};

TEST(InputManagerCases, DragsSteerByTheirShareOfTheScreenWidthTimesTheSensitivity)
{
    // Screen 1080 wide, sensitivity 1.5, track half width 3.5: a drag of p pixels moves the
    // target by 2 × 3.5 × 1.5 × p / 1080, kept within ±3.5.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        float expectedTarget;
    };
    // 108 pixels give 7 × 1.5 × 108 / 1080 = 1.05, and two moves of 54 add 0.525 each. The whole
    // width would give 10.5 and is cut to 3.5. In the last row the second drag adds another 1.05;
    // if the way from 648 back to 100 counted as a drag, the target would be thrown to the left
    // edge first.
    const Case cases[] = {
        {"a touch that never moves", {{K::Press}, {K::Hold}, {K::Hold}}, 0.0f},
        {"a tenth of the width to the right", {{K::Press, 540}, {K::Move, 648}}, 1.05f},
        {"a tenth of the width to the left", {{K::Press, 540}, {K::Move, 432}}, -1.05f},
        {"in small steps", {{K::Press, 540}, {K::Move, 594}, {K::Move, 648}, {K::Hold, 648}}, 1.05f},
        {"across the whole screen stops at the edge", {{K::Press, 0}, {K::Move, 1080}}, 3.5f},
        {"the press itself moves nothing", {{K::Press, 900}}, 0.0f},
        {"released, then a new touch elsewhere goes on from there",
         {{K::Press, 540}, {K::Move, 648}, {K::Release, 648}, {K::Hold}, {K::Press, 100}, {K::Move, 208}}, 2.1f},
    };
    for (const Case& c : cases) {
        // A fresh world for each row, because the target adds up over drags and the first touch
        // can be used only once.
        runner_test::RunnerTestWorld env;
        PlayerController& player = env.SpawnRunner();
        env.SpawnInput();
        PlaySteps(env, c.steps);
        // The target is compared, not the runner's position, which only catches up with it over
        // several frames.
        EXPECT_NEAR(player.TargetPosition(), c.expectedTarget, 1e-4f) << c.name;
        EXPECT_TRUE(player.HasStartedRun()) << c.name;
    }
}

TEST_F(InputManagerTest, SensitivityComesFromTheInputManagersTemplate)
{
    // A template with sensitivity 1: a tenth of the width moves the target by 0.7.
    m_Env.World().Destroy(m_Input.GetObject());
    // Gives the destroy request a frame to be carried out. An input manager created while the old
    // one is still in place would remove itself as the second. From here on m_Input must not be
    // used.
    m_Env.Tick();
    const engine::Json node = engine::Json::parse(R"({ "name": "SlowInput",
        "components": [ { "type": "InputManager", "m_InputSensitivity": 1.0 } ] })");
    engine::InstantiateNode(m_Env.World(), node, &m_Env.World().GetContent(), "templates/SlowInput.json");
    Play({{K::Press, 540}, {K::Move, 648}});
    EXPECT_NEAR(m_Player.TargetPosition(), 0.7f, 1e-4f);
}

TEST_F(InputManagerTest, TheFirstTouchStartsTheRunAndOnlyIt)
{
    m_Env.Tick(10);
    EXPECT_FALSE(m_Player.HasStartedRun()) << "no touch, no run";
    Play({{K::Press}});
    EXPECT_TRUE(m_Player.IsMoving());
    EXPECT_FALSE(m_Input.IsFirstInput());
    // Stops the run without resetting the input manager, whose first touch stays used up. That is
    // why the next press is judged by IsMoving.
    m_Player.StopAll();
    Play({{K::Release}, {K::Press}, {K::Hold}});
    EXPECT_FALSE(m_Player.IsMoving()) << "later touches do not start it again";
}

TEST_F(InputManagerTest, AQuickTapWithinOneFrameStartsTheRun)
{
    // Press and release both come before the tick, so no frame ever finds the finger down; the
    // start must not depend on seeing it held.
    Play({{K::Tap}});
    EXPECT_TRUE(m_Player.HasStartedRun());
}

TEST_F(InputManagerTest, LiftingTheFingerCancelsSteering)
{
    Play({{K::Press, 540}, {K::Move, 648}});
    EXPECT_TRUE(m_Player.HasInput());
    Play({{K::Release, 648}});
    EXPECT_FALSE(m_Player.HasInput());
    EXPECT_FALSE(m_Input.HasInput());
}

TEST_F(InputManagerTest, ResetLetsTheNextTouchStartTheRunAgain)
{
    Play({{K::Press}, {K::Release}});
    m_Player.ResetPlayer();
    // Both resets are needed: the player forgets that it has started, the input manager that the
    // first touch was used.
    m_Input.Reset();
    EXPECT_TRUE(m_Input.IsFirstInput());
    EXPECT_FALSE(m_Input.HasInput());
    // Frames without a finger show that the reset only arms the start and does not trigger it.
    m_Env.Tick(5);
    EXPECT_FALSE(m_Player.HasStartedRun());
    Play({{K::Press}});
    EXPECT_TRUE(m_Player.HasStartedRun());
}

TEST_F(InputManagerTest, APressOnAButtonNeverReachesTheRunner)
{
    AddButtonUnderTheFinger();
    // The button reaches from x = 440 to 640, so the whole drag stays on it. Had the game taken
    // the 60 pixels, the target would stand at about 0.58.
    Play({{K::Press, 540}, {K::Move, 600}, {K::Hold, 600}, {K::Release, 600}});
    EXPECT_FALSE(m_Player.HasStartedRun());
    EXPECT_FLOAT_EQ(m_Player.TargetPosition(), 0.0f);
    Play({{K::Press, 100}});
    EXPECT_TRUE(m_Player.HasStartedRun()) << "a press beside the button is the game's";
}

TEST_F(InputManagerTest, DoesNothingWithoutARunner)
{
    // The runner goes before any touch, so the press finds nobody to start and must not use up the
    // first input. m_Player is not touched again.
    m_Env.World().Destroy(m_Player.GetObject());
    m_Env.Tick();
    Play({{K::Press}, {K::Move, 900}});
    EXPECT_TRUE(m_Input.IsFirstInput()) << "the touch waits for a runner";
}

TEST_F(InputManagerTest, ASecondInputManagerRemovesItself)
{
    // The request is there as soon as the spawn returns, with no tick in between.
    InputManager& second = m_Env.SpawnInput();
    EXPECT_TRUE(second.GetObject().IsDestroyRequested());
    EXPECT_EQ(InputManager::Instance(), &m_Input);
}

}  // namespace
