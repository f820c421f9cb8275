// The runner: forward motion and steering, the gun it carries and the line-up after the
// reload zone, gate effects on every gun, knock-back and reset.
#include "RunnerTestWorld.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using runner_test::k_Dt;
using Tallowgate::PlayerController;
using Tallowgate::PlayerGun;

// A runner that already carries its main gun, which starts three units behind it. The run itself
// is not started, so each test chooses what happens before the first StartRun.
class PlayerControllerTest : public ::testing::Test {
protected:
    PlayerControllerTest() : m_Player(m_Env.SpawnRunner()), m_MainGun(m_Env.MakeGun("MainGun", {0, 0, -3}))
    {
        // Added for the test that expects StopAll to switch the gun's collider off.
        m_MainGun.GetObject().AddComponent<engine::BoxCollider>();
        m_Player.SetUpMainGun(m_MainGun.GetObject());
    }

    // The main gun plus `extra` reloaded guns in front of it, all running.
    std::vector<PlayerGun*> StartWithLineUp(int extra)
    {
        // The run has to start first, because StartRun cuts the line-up down to the main gun and
        // would drop guns handed over earlier. The result is a copy with the newest gun first and
        // the main gun last: two extra guns give Reloaded1, Reloaded0, MainGun.
        m_Player.StartRun();
        std::vector<PlayerGun*> reloaded;
        for (int i = 0; i < extra; ++i) {
            reloaded.push_back(&m_Env.MakeGun("Reloaded" + std::to_string(i)));
        }
        m_Player.SetUpGuns(reloaded);
        return m_Player.PlayerGuns();
    }

    [[nodiscard]] glm::vec3 RunnerPosition() const { return m_Player.GetTransform().Position(); }

    // The world comes first because the runner and the gun are made in it while the members are
    // initialised.
    runner_test::RunnerTestWorld m_Env;
    PlayerController& m_Player;
    PlayerGun& m_MainGun;
};

// ---- Motion --------------------------------------------------------------------------

TEST_F(PlayerControllerTest, IdleUntilTheRunStarts)
{
    // A running runner would be at z = 5 after this second.
    m_Env.TickSeconds(1.0f);
    EXPECT_FALSE(m_Player.IsMoving());
    EXPECT_FLOAT_EQ(RunnerPosition().z, 0.0f);
    EXPECT_FALSE(m_MainGun.Shooting());
}

TEST(PlayerControllerCases, RunsForwardAtItsSpeedPlusTheConveyors)
{
    struct Case {
        float conveyor;
        float seconds;
        float expectedZ;
    };
    // The distance is (5 + conveyor) × seconds: with a conveyor of 3 that is 8 in one second, with
    // 5 it is 5 in half a second.
    const Case cases[] = {{0.0f, 1.0f, 5.0f}, {0.0f, 2.0f, 10.0f}, {3.0f, 1.0f, 8.0f}, {5.0f, 0.5f, 5.0f}};
    for (const Case& c : cases) {
        runner_test::RunnerTestWorld env;
        PlayerController& player = env.SpawnRunner();
        player.StartRun();
        player.SetAdditionalMoveSpeed(c.conveyor);
        env.TickSeconds(c.seconds);
        EXPECT_NEAR(player.GetTransform().Position().z, c.expectedZ, 1e-3f) << "conveyor " << c.conveyor;
        // The position the controller keeps and the one of its object must agree while it runs.
        EXPECT_NEAR(player.ZPosition(), c.expectedZ, 1e-3f);
    }
}

TEST(PlayerControllerCases, SteeringTargetIsClampedToTheSteerableWidth)
{
    // Track 10 wide: the target stays within ±3.5; a delta of d moves it by 2 × 3.5 × d.
    struct Case {
        const char* name;
        std::vector<float> deltas;
        float expectedTarget;
    };
    // The deltas are shares of the screen width with the sensitivity already applied, so 0.1 gives
    // 0.7. The clamp works after every delta and not on the sum: 0.6 gives 4.2 and is cut to 3.5,
    // the second 0.6 changes nothing, and -0.1 leads back to 2.8. Clamping only the sum of 1.1
    // would leave 3.5.
    const Case cases[] = {
        {"a small drag right", {0.1f}, 0.7f},
        {"a small drag left", {-0.1f}, -0.7f},
        {"beyond the right edge", {1.0f}, 3.5f},
        {"far beyond the left edge", {-2.0f}, -3.5f},
        {"there and part of the way back", {0.5f, -0.25f}, 1.75f},
        {"the clamp holds, back from the edge", {0.6f, 0.6f, -0.1f}, 2.8f},
    };
    for (const Case& c : cases) {
        runner_test::RunnerTestWorld env;
        PlayerController& player = env.SpawnRunner();
        for (float d : c.deltas) {
            player.SetDeltaPosition(d);
        }
        // The run is never started here: the target follows the finger even while the runner
        // stands still.
        EXPECT_NEAR(player.TargetPosition(), c.expectedTarget, 1e-5f) << c.name;
        EXPECT_TRUE(player.HasInput()) << c.name;
    }
}

TEST(PlayerControllerCases, LateralCatchUpOfOneFrameGrowsWithForwardSpeed)
{
    // h = dt × (5 + conveyor) × 5; the runner closes the gap times h, at most h a frame.
    struct Case {
        const char* name;
        float conveyor;
        float delta;
        float expectedX;
    };
    // The step for a runner without a conveyor. A delta of 1 puts the target 3.5 away, so the gap
    // counts as 1 and the runner moves by h; a delta of 0.1 / 7 puts it 0.1 away, which gives 0.1
    // × h.
    const float h = k_Dt * 5.0f * 5.0f;
    const Case cases[] = {
        {"far target: limited to h", 0.0f, 1.0f, h},
        {"conveyor doubles the speed: limited to 2h", 5.0f, 1.0f, 2.0f * h},
        {"near target: closes h of the gap", 0.0f, 0.1f / 7.0f, 0.1f * h},
        {"left works alike", 0.0f, -1.0f, -h},
    };
    for (const Case& c : cases) {
        runner_test::RunnerTestWorld env;
        PlayerController& player = env.SpawnRunner();
        player.StartRun();
        player.SetAdditionalMoveSpeed(c.conveyor);
        player.SetDeltaPosition(c.delta);
        // Exactly one frame, since a second would start from a smaller gap and no longer match the
        // formula.
        env.Tick();
        EXPECT_NEAR(player.XPosition(), c.expectedX, 1e-5f) << c.name;
        EXPECT_NEAR(player.GetTransform().Position().x, c.expectedX, 1e-5f) << c.name;
    }
}

TEST_F(PlayerControllerTest, ReleasingTheFingerKeepsTheLateralPosition)
{
    m_Player.StartRun();
    // The target is 0.2 × 7 = 1.4, so after half a second the runner is past 1 and a drift back
    // would show.
    m_Player.SetDeltaPosition(0.2f);
    m_Env.TickSeconds(0.5f);
    const float x = RunnerPosition().x;
    EXPECT_GT(x, 1.0f);
    m_Player.CancelMovement();
    m_Env.TickSeconds(1.0f);
    EXPECT_FLOAT_EQ(RunnerPosition().x, x) << "no drift back to the centre";
    // The forward motion goes on without the finger: 1.5 s at speed 5 make 7.5.
    EXPECT_GT(RunnerPosition().z, 7.0f);
}

TEST_F(PlayerControllerTest, WithoutALevelWidthTheRunnerRunsStraight)
{
    // With no width the steerable range shrinks to zero and every delta is clamped to the centre.
    m_Player.SetMaxXPosition(0.0f);
    m_Player.StartRun();
    m_Player.SetDeltaPosition(0.5f);
    m_Env.TickSeconds(0.5f);
    EXPECT_FLOAT_EQ(m_Player.TargetPosition(), 0.0f);
    EXPECT_FLOAT_EQ(RunnerPosition().x, 0.0f);
}

// ---- Guns ----------------------------------------------------------------------------

TEST_F(PlayerControllerTest, MainGunHopsOntoTheRunnerAndSharesTheBulletRecord)
{
    EXPECT_EQ(m_Player.MainGun(), &m_MainGun);
    EXPECT_TRUE(m_MainGun.GetObject().IsDescendantOf(m_Player.GetObject()));
    EXPECT_EQ(m_MainGun.GetBulletConfig(), &m_Player.GetBulletConfig());
    EXPECT_TRUE(m_Player.PlayerGuns().empty()) << "the run adds it";
    // Parent and bullet record are in place before any frame has passed; only the hop from three
    // units behind needs time, and 0.8 s is enough for it to land.
    m_Env.TickSeconds(0.8f);
    const glm::vec3 local = m_MainGun.GetTransform().LocalPosition();
    EXPECT_NEAR(glm::length(local), 0.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, StartRunShootsWithTheMainGunAlone)
{
    StartWithLineUp(2);
    // The reset keeps the line-up of the first run, so the next StartRun has guns to clear away.
    m_Player.ResetPlayer();
    // The front is the gun that joined last, not the main gun. The reference stays usable below
    // because no tick follows the destroy request.
    PlayerGun& leftover = *m_Player.PlayerGuns().front();
    m_Player.StartRun();
    EXPECT_TRUE(m_Player.IsMoving());
    EXPECT_TRUE(m_Player.HasStartedRun());
    EXPECT_TRUE(m_MainGun.Shooting());
    // Stops the test here on a wrong size, because front() on an empty list would be undefined.
    ASSERT_EQ(m_Player.PlayerGuns().size(), 1u);
    EXPECT_EQ(m_Player.PlayerGuns().front(), &m_MainGun);
    EXPECT_TRUE(leftover.GetObject().IsDestroyRequested()) << "guns of the last run are gone";
}

TEST_F(PlayerControllerTest, ReloadedGunsJoinAtTheFrontWithTheMainGunsStats)
{
    m_Player.StartRun();
    // The main gun is changed before the others join, so it stands at damage 5 and fire rate 12.5.
    // The new guns were made with the row's 2 and 0 and can only get these values from it.
    m_Player.AddDamage(3.0f);
    m_Player.AddFireRate(12.5f);
    PlayerGun& a = m_Env.MakeGun("A");
    PlayerGun& b = m_Env.MakeGun("B");
    a.AddRange(20.0f);  // whatever a copy carried is replaced
    const std::vector<PlayerGun*> handed{&a, &b};
    m_Player.SetUpGuns(handed);
    // Each gun is put in at the front in the order handed over, so A and then B end up as B, A,
    // main gun.
    const std::vector<PlayerGun*> expectedOrder{&b, &a, &m_MainGun};
    EXPECT_EQ(m_Player.PlayerGuns(), expectedOrder);
    for (PlayerGun* gun : {&a, &b}) {
        EXPECT_FLOAT_EQ(gun->Damage(), 5.0f);
        EXPECT_FLOAT_EQ(gun->FireRate(), 12.5f);
        // A fire rate of 12.5 halves the interval of 1 s that a gun has at rate 0.
        EXPECT_FLOAT_EQ(gun->ShootInterval(), 0.5f);
        EXPECT_FLOAT_EQ(gun->Range(), 10.0f);
        EXPECT_EQ(gun->GetBulletConfig(), &m_Player.GetBulletConfig());
    }
}

TEST_F(PlayerControllerTest, FourGunsStandPointFourApartAfterTheHandOver)
{
    // Four new guns and the main gun, which the hand-over removes again.
    const std::vector<PlayerGun*> before = StartWithLineUp(4);
    ASSERT_EQ(before.size(), 5u);
    // Arriving stops the runner, then SetUpContinuePos places it behind the zone, swaps the main
    // gun for the front of the list and sends the guns to their places.
    m_Player.ArrivedReloadZone();
    m_Player.SetUpContinuePos({0.5f, 0.0f, 60.0f});
    EXPECT_TRUE(m_MainGun.GetObject().IsDestroyRequested()) << "the old main gun leaves";
    EXPECT_EQ(m_Player.MainGun(), before.front()) << "the newest gun leads";
    EXPECT_FLOAT_EQ(m_Player.XPosition(), 0.5f);
    EXPECT_FLOAT_EQ(m_Player.ZPosition(), 60.0f);
    EXPECT_FLOAT_EQ(m_Player.TargetPosition(), 0.0f);
    m_Env.TickSeconds(0.5f);
    // The list is read again because `before` still holds the old main gun, which is gone after
    // these frames.
    const std::vector<PlayerGun*> guns = m_Player.PlayerGuns();
    ASSERT_EQ(guns.size(), 4u);
    // Gun i stands at (i - 1.5) × 0.4, so the row is centred on the runner and no gun takes the
    // middle when their number is even.
    const float expectedX[] = {-0.6f, -0.2f, 0.2f, 0.6f};
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const glm::vec3 local = guns[i]->GetTransform().LocalPosition();
        EXPECT_NEAR(local.x, expectedX[i], 1e-4f) << "gun " << i;
        EXPECT_NEAR(local.y, 0.0f, 1e-4f);
        EXPECT_NEAR(local.z, 0.0f, 1e-4f);
        EXPECT_TRUE(guns[i]->GetObject().IsDescendantOf(m_Player.GetObject()));
    }
    m_Player.ContinueRun();
    for (PlayerGun* gun : guns) {
        EXPECT_TRUE(gun->Shooting());
    }
}

TEST_F(PlayerControllerTest, AHandOverWithoutANewGunKeepsTheMainGun)
{
    m_Player.StartRun();
    m_Player.ArrivedReloadZone();
    // No gun has joined, so the front of the list is the main gun itself. It must not be removed
    // as the old one, or the runner would go on unarmed.
    m_Player.SetUpContinuePos({0.0f, 0.0f, 40.0f});
    m_Env.Tick();
    EXPECT_EQ(m_Player.MainGun(), &m_MainGun);
    ASSERT_EQ(m_Player.PlayerGuns().size(), 1u);
    EXPECT_FALSE(m_MainGun.GetObject().IsDestroyRequested());
}

TEST_F(PlayerControllerTest, StopAllStopsEveryGunAndItsColliders)
{
    const std::vector<PlayerGun*> guns = StartWithLineUp(2);
    // Gets every gun of the line-up shooting, so that StopAll has something to stop in each of
    // them.
    m_Player.ContinueRun();
    m_Player.StopAll();
    EXPECT_FALSE(m_Player.IsMoving());
    for (PlayerGun* gun : guns) {
        EXPECT_FALSE(gun->Shooting());
    }
    EXPECT_FALSE(m_MainGun.GetObject().GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(PlayerControllerTest, ArrivingAtTheReloadZoneStopsOnlyTheMainGun)
{
    const std::vector<PlayerGun*> guns = StartWithLineUp(1);
    // Set by hand so that the last check shows arrival leaving this gun alone, whatever joining
    // the line-up does to its shooting.
    guns.front()->SetShooting(true);
    m_Player.ArrivedReloadZone();
    EXPECT_FALSE(m_Player.IsMoving());
    EXPECT_FALSE(m_MainGun.Shooting());
    EXPECT_TRUE(guns.front()->Shooting());
}

TEST_F(PlayerControllerTest, ResetPlayerStopsEveryCarriedGun)
{
    const std::vector<PlayerGun*> guns = StartWithLineUp(2);
    m_Player.ContinueRun();
    // Target, conveyor speed and position are all moved away from their defaults first; otherwise
    // the checks after the reset would pass without it doing anything.
    m_Player.SetDeltaPosition(0.3f);
    m_Player.SetAdditionalMoveSpeed(4.0f);
    m_Env.TickSeconds(1.0f);
    m_Player.ResetPlayer();
    for (PlayerGun* gun : guns) {
        EXPECT_FALSE(gun->Shooting()) << gun->GetObject().Name();
    }
    EXPECT_FALSE(m_Player.IsMoving());
    EXPECT_FALSE(m_Player.HasStartedRun());
    EXPECT_FALSE(m_Player.HasInput());
    EXPECT_FLOAT_EQ(m_Player.TargetPosition(), 0.0f);
    EXPECT_FLOAT_EQ(m_Player.AdditionalSpeed(), 0.0f);
    // An exact comparison: the runner is put back at its start at once, with no frame in between.
    EXPECT_EQ(RunnerPosition(), m_Player.StartPosition());
    EXPECT_EQ(m_Player.PlayerGuns().size(), 3u) << "the line-up itself is kept";
}

// ---- Gates ---------------------------------------------------------------------------

TEST(PlayerControllerCases, GateChangesReachEveryGunWithinTheClamps)
{
    // The test row starts each gun at damage 2, fire rate 0, range 10.
    struct Case {
        const char* name;
        std::function<void(PlayerController&)> gate;
        float damage;
        float fireRate;
        float range;
    };
    // Range changes count one third: +3 gives 10 + 1 = 11, -30 would give 0 and stops at 6, +300
    // would give 110 and stops at 40. Damage never falls below 1, and the fire rate stays between
    // 0 and 125.
    const Case cases[] = {
        {"damage +3", [](PlayerController& p) { p.AddDamage(3.0f); }, 5.0f, 0.0f, 10.0f},
        {"damage -100 leaves 1", [](PlayerController& p) { p.AddDamage(-100.0f); }, 1.0f, 0.0f, 10.0f},
        {"fire rate +12.5", [](PlayerController& p) { p.AddFireRate(12.5f); }, 2.0f, 12.5f, 10.0f},
        {"fire rate +500 stops at 125", [](PlayerController& p) { p.AddFireRate(500.0f); }, 2.0f, 125.0f, 10.0f},
        {"fire rate -5 stops at 0", [](PlayerController& p) { p.AddFireRate(-5.0f); }, 2.0f, 0.0f, 10.0f},
        {"range +3 counts one third", [](PlayerController& p) { p.AddRange(3.0f); }, 2.0f, 0.0f, 11.0f},
        {"range -30 stops at 6", [](PlayerController& p) { p.AddRange(-30.0f); }, 2.0f, 0.0f, 6.0f},
        {"range +300 stops at 40", [](PlayerController& p) { p.AddRange(300.0f); }, 2.0f, 0.0f, 40.0f},
    };
    for (const Case& c : cases) {
        runner_test::RunnerTestWorld env;
        PlayerController& player = env.SpawnRunner();
        player.SetUpMainGun(env.MakeGun("Main").GetObject());
        player.StartRun();
        const std::vector<PlayerGun*> handed{&env.MakeGun("A"), &env.MakeGun("B")};
        player.SetUpGuns(handed);
        // The gate comes after the hand-over, so it has to reach all three guns by itself and
        // cannot rely on new guns taking over the main gun's values.
        c.gate(player);
        const std::vector<PlayerGun*> guns = player.PlayerGuns();
        ASSERT_EQ(guns.size(), 3u);
        for (const PlayerGun* gun : guns) {
            EXPECT_FLOAT_EQ(gun->Damage(), c.damage) << c.name << ", " << gun->GetObject().Name();
            EXPECT_FLOAT_EQ(gun->FireRate(), c.fireRate) << c.name << ", " << gun->GetObject().Name();
            EXPECT_FLOAT_EQ(gun->Range(), c.range) << c.name << ", " << gun->GetObject().Name();
        }
    }
}

TEST_F(PlayerControllerTest, BulletModesReachEveryGunThroughTheSharedRecord)
{
    const std::vector<PlayerGun*> guns = StartWithLineUp(2);
    // The guns have joined before the modes change. They still see them because each points to the
    // runner's one record; a gun with a copy of its own would miss them.
    m_Player.BulletSplit();
    m_Player.BulletChangePenetration();
    m_Player.BulletChangeIncendiary();
    for (const PlayerGun* gun : guns) {
        ASSERT_NE(gun->GetBulletConfig(), nullptr);
        EXPECT_TRUE(gun->GetBulletConfig()->IsSplit);
        EXPECT_TRUE(gun->GetBulletConfig()->IsPenetration);
        EXPECT_TRUE(gun->GetBulletConfig()->IsIncendiary);
    }
}

TEST_F(PlayerControllerTest, PossibleMaxDamageIsTheLineUpsDamagePerSecondWeightedByRange)
{
    m_Player.StartRun();
    EXPECT_FLOAT_EQ(m_Player.GetPosibleMaxDamage(), 4.0f) << "one gun: damage 2, interval 1 s, range 10";
    const std::vector<PlayerGun*> handed{&m_Env.MakeGun("A"), &m_Env.MakeGun("B"), &m_Env.MakeGun("C")};
    m_Player.SetUpGuns(handed);
    // The three new guns match the main gun, so four guns of damage 2 now fire every 0.5 s: 2 × 4
    // / 0.5 = 16 damage per second. The range of 10 weighs it by 2, as for the single gun above,
    // which makes 32.
    m_Player.AddFireRate(12.5f);
    EXPECT_FLOAT_EQ(m_Player.GetPosibleMaxDamage(), 2.0f * 4.0f / 0.5f * 2.0f);
}

// ---- Knock-back ----------------------------------------------------------------------

TEST(PlayerControllerCases, KnockBackThrowsARunningRunnerBackAndOnlyItResumes)
{
    // The runner is knocked back at z = 5; `during` runs 0.1 s into the 0.3 s jump.
    struct Case {
        const char* name;
        std::function<void(PlayerController&)> during;
        bool resumes;
    };
    // The last three rows end the run in mid-jump, and the landing must not undo that. In the
    // second row another knock-back that counted would put the runner at z = -5; in the third the
    // target moves to 3.5 while x has to stay 0 until the landing.
    const Case cases[] = {
        {"a plain knock-back", [](PlayerController&) {}, true},
        {"a second target during the jump is ignored", [](PlayerController& p) { p.KnockBack(); }, true},
        {"steering during the jump", [](PlayerController& p) { p.SetDeltaPosition(0.5f); }, true},
        {"game over during the jump", [](PlayerController& p) { p.StopAll(); }, false},
        {"the reload zone during the jump", [](PlayerController& p) { p.ArrivedReloadZone(); }, false},
        {"a reset during the jump", [](PlayerController& p) { p.ResetPlayer(); }, false},
    };
    for (const Case& c : cases) {
        runner_test::RunnerTestWorld env;
        PlayerController& player = env.SpawnRunner();
        player.StartRun();
        env.TickSeconds(1.0f);
        player.KnockBack();
        EXPECT_TRUE(player.IsKnockedBack()) << c.name;
        EXPECT_FALSE(player.IsMoving()) << c.name;
        // The position the controller keeps goes back at once, from 5 to 0, while the object
        // itself needs the 0.3 s of the jump to get there.
        EXPECT_NEAR(player.ZPosition(), 0.0f, 1e-3f) << c.name << ": exactly 5 back";
        env.TickSeconds(0.1f);
        c.during(player);
        env.TickSeconds(0.2f);  // the jump has landed
        EXPECT_FALSE(player.IsKnockedBack()) << c.name;
        EXPECT_EQ(player.IsMoving(), c.resumes) << c.name;
        const glm::vec3 landed = player.GetTransform().Position();
        // The landing point is checked only where the jump runs to its end; the other rows break
        // it off on the way.
        if (c.resumes) {
            EXPECT_NEAR(landed.z, 0.0f, 1e-3f) << c.name << ": lands 5 back, once";
            EXPECT_NEAR(landed.x, 0.0f, 1e-5f) << c.name << ": steering moves the target only";
            EXPECT_NEAR(landed.y, 0.0f, 1e-4f) << c.name;
        }
        env.TickSeconds(1.0f);
        EXPECT_EQ(player.IsMoving(), c.resumes) << c.name << ": nothing sets it going later";
        if (c.resumes) {
            // One more second at speed 5 from z = 0. The tolerance is wider than elsewhere so that
            // resuming a frame earlier or later does not matter.
            EXPECT_NEAR(player.GetTransform().Position().z, 5.0f, 0.1f) << c.name << ": runs on at its speed";
        } else {
            EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 1e-4f) << c.name << ": not left in the air";
        }
    }
}

TEST(PlayerControllerCases, KnockBackDoesNothingToARunnerThatIsNotRunning)
{
    struct Case {
        const char* name;
        std::function<void(PlayerController&)> setUp;
    };
    const Case cases[] = {
        {"idle before the first touch", [](PlayerController&) {}},
        {"waiting at the reload zone", [](PlayerController& p) { p.StartRun(); p.ArrivedReloadZone(); }},
        {"stopped after game over", [](PlayerController& p) { p.StartRun(); p.StopAll(); }},
    };
    for (const Case& c : cases) {
        runner_test::RunnerTestWorld env;
        PlayerController& player = env.SpawnRunner();
        c.setUp(player);
        const bool wasMoving = player.IsMoving();
        // Taken before the call, because a knock-back that took effect would change this position
        // immediately.
        const float z = player.ZPosition();
        player.KnockBack();
        env.TickSeconds(0.5f);
        EXPECT_FALSE(player.IsKnockedBack()) << c.name;
        EXPECT_EQ(player.IsMoving(), wasMoving) << c.name;
        EXPECT_FLOAT_EQ(player.ZPosition(), z) << c.name;
    }
}

TEST_F(PlayerControllerTest, AnOldKnockBackNeverResumesANewRun)
{
    m_Player.StartRun();
    m_Env.TickSeconds(1.0f);
    m_Player.KnockBack();
    // The reset and the new start fall within the 0.3 s of the jump. Since StopAll leaves the new
    // run standing, any movement after the wait could only come from the old landing; 0.5 s is
    // long enough for it to have happened.
    m_Player.ResetPlayer();
    m_Player.StartRun();
    m_Player.StopAll();  // stopped again before the old jump would have landed
    m_Env.TickSeconds(0.5f);
    EXPECT_FALSE(m_Player.IsMoving());
}

// ---- Single instance -----------------------------------------------------------------

TEST_F(PlayerControllerTest, ASecondRunnerRemovesItself)
{
    // The newcomer asks for its own destruction while it is being created, and the instance goes
    // on pointing to the first runner.
    engine::SceneObject& second = engine::Instantiate(m_Env.World(), "Runner");
    EXPECT_TRUE(second.IsDestroyRequested());
    EXPECT_EQ(PlayerController::Instance(), &m_Player);
}

}  // namespace
