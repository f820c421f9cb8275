// The player gun: stats from its table row and attachments, gate clamps and the shoot
// interval, firing over fixed frames, split shots, the muzzle and its fallback, the bullet
// kinds, haptics once a frame, colliders, the reload look and copies of a live gun.
#include "game/runner/PlayerGun.h"

#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/runner/GunAttachment.h"
#include "game/runner/IGunReloadStatus.h"
#include "tests/game/runner/GunTestFixture.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"

#include <cmath>
#include <string>

namespace Tallowgate::test {
namespace {

// Hears the performance bars while it lives.
class PerformanceListener : public IEventListener<WeaponPerformanceEvent> {
public:
    PerformanceListener() { EventManager::Instance().Subscribe<WeaponPerformanceEvent>(this); }
    ~PerformanceListener() override { EventManager::Instance().Unsubscribe<WeaponPerformanceEvent>(this); }
    // A copy would be unsubscribed in its destructor without ever having been subscribed, so
    // copying is ruled out.
    PerformanceListener(const PerformanceListener&) = delete;
    PerformanceListener& operator=(const PerformanceListener&) = delete;

    void OnEvent(WeaponPerformanceEvent event) override { Heard.push_back(event); }
    std::vector<WeaponPerformanceEvent> Heard;
};

// The reload look of a model, recording what the gun told it.
class ReloadLook : public engine::Component, public IGunReloadStatus {
public:
    void SetPlayerStatus() override { Calls.push_back("player"); }
    void SetNotLoadStatus() override { Calls.push_back("not loaded"); }
    void StartReloadAction(std::function<void()> onDone) override
    {
        // The callback is recorded but not run, so a gun that waits for onDone would get no answer
        // from this look.
        Calls.push_back(onDone ? "reload with callback" : "reload");
    }
    std::vector<std::string> Calls;
};

class PlayerGunTest : public GunTestFixture {
protected:
    // An attachment model with these percentages (and a muzzle `muzzleZ` ahead, if given).
    GunAttachment& MakeAttachment(float damage, float fireRate, float range, std::optional<float> muzzleZ = {},
                                  engine::SceneObject* parent = nullptr)
    {
        // The attachment is built from a JSON node, so its percentages arrive through the
        // component's named fields as they would from content.
        engine::Json node = {{"name", "Attachment"},
                             {"components",
                              {{{"type", "GunAttachment"},
                                {"m_GunAttachmentData",
                                 {{"DamagePercent", damage}, {"FireRatePercent", fireRate}, {"RangePercent", range}}}}}}};
        // The muzzle is a child named Tip that the component refers to by its path. Without
        // muzzleZ neither the field nor the child is written, which gives an attachment that
        // brings no muzzle.
        if (muzzleZ) {
            node["components"][0]["m_MuzzleTransform"] = {{"path", "Tip"}};
            node["children"] = {{{"name", "Tip"}, {"transform", {{"position", {0.0f, 0.0f, *muzzleZ}}}}}};
        }
        engine::SceneObject& object = engine::InstantiateNode(world, node, &world.GetContent(), "test", "", parent);
        return *object.GetComponent<GunAttachment>();
    }

    // The z at which bullets fired now start.
    float StartZOfNextShot(PlayerGun& gun)
    {
        // SpawnOneBullet is called directly, so no shoot interval has to pass between two
        // readings.
        Bullet* bullet = gun.SpawnOneBullet();
        EXPECT_NE(bullet, nullptr);
        // A gtest ASSERT cannot be used in a function that returns a value. NAN compares unequal
        // to everything, so the caller's check fails as well instead of a null bullet being read.
        return bullet != nullptr ? bullet->GetTransform().Position().z : NAN;
    }
};

// ---- Stats ---------------------------------------------------------------------------------

struct AttachmentCase {
    const char* name;
    std::vector<glm::vec3> percents;  // damage, fire rate, range of each attachment
    glm::vec3 stats;                  // damage, fire rate, range
    glm::vec3 bars;                   // the performance bars
};

TEST_F(PlayerGunTest, StatsMoveFromBaseTowardsMaximumBySummedClampedPercentages)
{
    // The row goes from 2, 10, 12 to 6, 30, 24. A sum of 50 percent gives damage 2 + 0.5 * 4 = 4,
    // and 25 percent gives fire rate 10 + 0.25 * 20 = 15. The bars start at 0.1 and cover the
    // other 0.9 by the same fraction: 0.1 + 0.9 * 0.25 = 0.325. The sum is clamped, not the single
    // percentages: fire rate 80 + 80 counts as 100.
    const AttachmentCase cases[] = {
        {"none", {}, {2, 10, 12}, {0.1f, 0.1f, 0.1f}},
        {"one half way", {{50, 25, 0}}, {4, 15, 12}, {0.55f, 0.325f, 0.1f}},
        {"summed", {{20, 10, 30}, {30, 15, 20}}, {4, 15, 18}, {0.55f, 0.325f, 0.55f}},
        {"over 100 stops at the maximum", {{100, 80, 0}, {50, 80, 100}}, {6, 30, 24}, {1, 1, 1}},
        {"a negative sum stays at the base", {{-30, 10, -100}, {10, -40, 20}}, {2, 10, 12}, {0.1f, 0.1f, 0.1f}},
    };
    for (const AttachmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerGun& gun = MakeGun();
        std::vector<GunAttachment*> attachments;
        for (const glm::vec3& p : c.percents) {
            attachments.push_back(&MakeAttachment(p.x, p.y, p.z));
        }
        attachments.push_back(nullptr);  // a slot without a model adds nothing
        // The listener starts after the gun and its attachments exist, so the single event
        // expected below is the one raised by SetUpAttachments.
        PerformanceListener listener;
        gun.SetUpAttachments(attachments);

        EXPECT_FLOAT_EQ(gun.Damage(), c.stats.x);
        EXPECT_FLOAT_EQ(gun.FireRate(), c.stats.y);
        EXPECT_FLOAT_EQ(gun.Range(), c.stats.z);
        EXPECT_FLOAT_EQ(gun.ShootInterval(), 1.0f / (1.0f + 0.08f * c.stats.y));
        ASSERT_EQ(listener.Heard.size(), 1u);
        EXPECT_FLOAT_EQ(listener.Heard[0].Damage, c.bars.x);
        EXPECT_FLOAT_EQ(listener.Heard[0].FireRate, c.bars.y);
        EXPECT_FLOAT_EQ(listener.Heard[0].Range, c.bars.z);
        // Income is the same in all the cases, because the attachments' percentages have no part
        // in it.
        EXPECT_FLOAT_EQ(listener.Heard[0].Income, 3.0f);
    }
}

TEST_F(PlayerGunTest, TableRowResetsTheStatsToItsBaseValues)
{
    // The gates first lift the stats to 12, 60 and 17, so the values read afterwards can come only
    // from the row. The interval has to follow too: 1 / (1 + 0.08 * 10) = 1 / 1.8.
    PlayerGun& gun = MakeGun();
    gun.AddDamage(10);
    gun.AddFireRate(50);
    gun.AddRange(5);
    gun.SetGunData(Row());
    EXPECT_FLOAT_EQ(gun.Damage(), 2);
    EXPECT_FLOAT_EQ(gun.FireRate(), 10);
    EXPECT_FLOAT_EQ(gun.Range(), 12);
    EXPECT_FLOAT_EQ(gun.ShootInterval(), 1.0f / 1.8f);
    EXPECT_EQ(gun.GetGunData().Name, "TestGun");
}

struct GateCase {
    const char* name;
    float start;  // damage, fire rate or range before the gate
    float add;
    float expected;
};

TEST_F(PlayerGunTest, GatesAddWithinTheirClamps)
{
    const GateCase damage[] = {
        {"damage up", 2, 3, 5}, {"damage never below 1", 2, -100, 1}, {"damage down to 1 exactly", 3, -2, 1}};
    const GateCase fireRate[] = {{"fire rate up", 10, 20, 30},
                                 {"fire rate capped at 125", 110, 40, 125},
                                 {"fire rate never below 0", 10, -50, 0}};
    const GateCase range[] = {
        {"range up", 12, 3, 15}, {"range capped at 40", 30, 20, 40}, {"range never below 6", 12, -20, 6}};
    // One gun serves all the cases. The setter before each gate puts the stat back to the start
    // value, so no case depends on the one before it.
    PlayerGun& gun = MakeGun();
    for (const GateCase& c : damage) {
        SCOPED_TRACE(c.name);
        gun.SetDamage(c.start);
        gun.AddDamage(c.add);
        EXPECT_FLOAT_EQ(gun.Damage(), c.expected);
    }
    for (const GateCase& c : fireRate) {
        SCOPED_TRACE(c.name);
        gun.SetFireRate(c.start);
        // The clamp works on the sum: 110 + 40 = 150 ends at 125, and 10 - 50 = -40 ends at 0. The
        // interval is derived again from the clamped rate.
        gun.AddFireRate(c.add);
        EXPECT_FLOAT_EQ(gun.FireRate(), c.expected);
        EXPECT_FLOAT_EQ(gun.ShootInterval(), 1.0f / (1.0f + 0.08f * c.expected));
    }
    for (const GateCase& c : range) {
        SCOPED_TRACE(c.name);
        gun.SetRange(c.start);
        gun.AddRange(c.add);
        EXPECT_FLOAT_EQ(gun.Range(), c.expected);
    }
}

TEST_F(PlayerGunTest, ClampsApplyOnlyAtGates)
{
    GunData row = Row();
    row.BaseFireRate = 140;
    row.BaseRange = 50;
    PlayerGun& gun = MakeGun("TestGun", row);
    EXPECT_FLOAT_EQ(gun.FireRate(), 140) << "a table value outside the clamps stands";
    EXPECT_FLOAT_EQ(gun.Range(), 50);
    // Adding zero still runs the clamp, so 140 drops to 125 and the range of 50 to 40 although the
    // gate itself changes nothing.
    gun.AddFireRate(0);
    gun.AddRange(0);
    EXPECT_FLOAT_EQ(gun.FireRate(), 125);
    EXPECT_FLOAT_EQ(gun.Range(), 40);
}

TEST_F(PlayerGunTest, ShootIntervalFollowsTheFireRate)
{
    const struct {
        float fireRate;
        // The interval is 1 / (1 + 0.08 * rate): a rate of 12.5 gives 1 / 2 and 125 gives 1 / 11.
        // A rate of 0 still shoots once a second, so there is no division by zero.
        float interval;
    } cases[] = {{0, 1.0f}, {12.5f, 0.5f}, {25, 1.0f / 3.0f}, {125, 1.0f / 11.0f}};
    PlayerGun& gun = MakeGun();
    for (const auto& c : cases) {
        gun.SetFireRate(c.fireRate);
        EXPECT_NEAR(gun.ShootInterval(), c.interval, 1e-6f) << "fire rate " << c.fireRate;
    }
}

// ---- Firing --------------------------------------------------------------------------------

TEST_F(PlayerGunTest, FiresOnceEachTimeTheIntervalHasPassed)
{
    constexpr int k_Frames = 640;  // 10 s
    for (const float fireRate : {0.0f, 5.0f, 12.5f, 30.0f, 60.0f, 125.0f}) {
        SCOPED_TRACE(fireRate);
        PlayerGun& gun = MakeGun();
        gun.SetFireRate(fireRate);
        // The count of bullets taken keeps growing over the guns of this loop, so each case looks
        // at the difference.
        const std::uint64_t before = BulletsTaken(BulletConfig::kRegularBulletGroupName);
        const float startTime = world.Time();
        gun.SetShooting(true);
        Tick(k_Frames);
        // A shot needs whole frames until the interval has passed since the last one; the
        // first waits from the last shot time, 0 for a new gun.
        const int framesPerShot = static_cast<int>(std::ceil(static_cast<double>(gun.ShootInterval()) / k_Dt));
        const int waited = static_cast<int>(std::lround(startTime / k_Dt));
        // Time that has already passed in the world counts towards the first shot of a new gun.
        // After the first case at least 640 frames have gone by, more than any interval here, so
        // the first shot falls on frame 1.
        const int firstShot = std::max(framesPerShot - waited, 1);
        // The first shot is followed by one for every full framesPerShot left. At rate 5, starting
        // on frame 1, that is 1 + 639 / 46 = 14 in whole numbers.
        const int expected = firstShot > k_Frames ? 0 : 1 + (k_Frames - firstShot) / framesPerShot;
        EXPECT_EQ(BulletsTaken(BulletConfig::kRegularBulletGroupName) - before, static_cast<std::uint64_t>(expected));
        // The gun stays in the world after its case and would otherwise add its shots to the count
        // of the next one.
        gun.SetShooting(false);
    }
}

TEST_F(PlayerGunTest, FrameLongerThanTheIntervalStillFiresOneShot)
{
    PlayerGun& gun = MakeGun();
    gun.SetFireRate(125);
    gun.SetShooting(true);
    // Missed intervals are not made up for: the six seconds hold 66 of them, yet each frame gives
    // one shot.
    Tick(3, 2.0f);  // each frame lasts 22 intervals
    EXPECT_EQ(BulletsTaken(BulletConfig::kRegularBulletGroupName), 3u);
}

TEST_F(PlayerGunTest, NotShootingFiresNothing)
{
    // At this rate a gun that was shooting would fire about ten times in the 64 frames, so a count
    // of 0 shows that the switch alone holds it back.
    MakeGun().SetFireRate(125);
    Tick(64);
    EXPECT_EQ(BulletsTaken(BulletConfig::kRegularBulletGroupName), 0u);
}

TEST_F(PlayerGunTest, BulletsCarryTheStatsOfTheirShot)
{
    PlayerGun& gun = MakeGun();
    gun.SetDamage(7);
    gun.SetRange(20);
    // The bullet takes damage and range at the moment it is spawned. The gates below raise the gun
    // to 17 and 30, and the bullet must still read 7 and 20.
    Bullet* bullet = gun.SpawnOneBullet();
    ASSERT_NE(bullet, nullptr);
    gun.AddDamage(10);  // a gate passed while it flies
    gun.AddRange(10);
    EXPECT_FLOAT_EQ(bullet->Damage(), 7);
    EXPECT_FLOAT_EQ(bullet->MaxDistance(), 20);
    EXPECT_FLOAT_EQ(bullet->Speed(), 20);
}

TEST_F(PlayerGunTest, SplitShotFiresTwoDivergingBulletsAndNoneStraight)
{
    const struct {
        bool split;
        bool penetration;
        std::vector<float> directionsX;  // x of each bullet's unit direction
    } cases[] = {
        {false, false, {0.0f}},
        {true, false, {-1.0f / std::sqrt(37.0f), 1.0f / std::sqrt(37.0f)}},
        {true, true, {-1.0f / std::sqrt(37.0f), 1.0f / std::sqrt(37.0f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "split " << c.split << ", penetration " << c.penetration);
        for (Bullet* bullet : Flying()) {
            // Bullets left from the case before would be listed by Flying() along with the new
            // ones and spoil the count.
            bullet->Destory();
        }
        config.IsSplit = c.split;
        config.IsPenetration = c.penetration;
        PlayerGun& gun = MakeGun();
        Tick(64);  // a second: longer than the interval
        // Shoot is called by hand while the shooting switch is off, so Tick adds no shots of its
        // own. The interval still applies, which is what stops the second call.
        gun.Shoot();
        gun.Shoot();  // the same frame: no second shot
        std::vector<float> xs;
        for (const Bullet* bullet : Flying()) {
            xs.push_back(bullet->FlyDirect().x);
            EXPECT_NEAR(glm::length(bullet->FlyDirect()), 1.0f, 1e-6f);
            EXPECT_EQ(bullet->IsPenetration(), c.penetration);
        }
        // The comparison goes by index, so the directions are put in order from left to right and
        // do not depend on the order of Flying().
        std::sort(xs.begin(), xs.end());
        ASSERT_EQ(xs.size(), c.directionsX.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], c.directionsX[i], 1e-6f);
        }
        if (c.split) {
            // After sorting, xs[0] is the left bullet. Its angle from straight ahead is atan(1 /
            // 6), about 9.46 degrees.
            EXPECT_NEAR(std::atan2(-xs[0], 6.0f / std::sqrt(37.0f)) * 180.0f / 3.14159265f, 9.46f, 0.01f);
        }
    }
}

// ---- Muzzle --------------------------------------------------------------------------------

TEST_F(PlayerGunTest, AttachmentMuzzleReplacesTheGunsOwnUntilItIsTakenOff)
{
    // The gun stands at z 10 and its own muzzle half a unit ahead, so the start of a bullet tells
    // which muzzle was used: 10.5 for its own, 11 for the short barrel, 12 for the long one.
    PlayerGun& gun = MakeGun("TestGun", Row(), {0, 0, 10});
    EXPECT_FLOAT_EQ(StartZOfNextShot(gun), 10.5f) << "the gun's own muzzle";

    // The barrels are children of the gun, so their muzzles lie 1 and 2 units ahead of it and a
    // search through the gun's tree can find them.
    GunAttachment& shortBarrel = MakeAttachment(0, 0, 0, 1.0f, &gun.GetObject());
    GunAttachment& longBarrel = MakeAttachment(0, 0, 0, 2.0f, &gun.GetObject());
    // The grip stands last in the list without a muzzle, so the gun must keep the one from the
    // long barrel and not fall back to its own.
    GunAttachment& grip = MakeAttachment(10, 0, 0);  // brings no muzzle
    std::vector<GunAttachment*> fitted{&shortBarrel, &longBarrel, &grip};
    gun.SetUpAttachments(fitted);
    EXPECT_FLOAT_EQ(StartZOfNextShot(gun), 12.0f) << "the last attachment with a muzzle wins";

    fitted = {&grip};
    gun.SetUpAttachments(fitted);
    EXPECT_FLOAT_EQ(StartZOfNextShot(gun), 10.5f) << "an emptied slot goes back to the gun's own muzzle";

    // This search goes by the gun's children and not by the list last fitted, so barrels that were
    // taken off but not destroyed count again.
    gun.FindMuzzleTransform();  // both barrels are still children of the gun
    EXPECT_FLOAT_EQ(StartZOfNextShot(gun), 12.0f);
    world.Destroy(longBarrel.GetObject());
    // Destroy only marks the object. The frame lets it really go before the search runs again,
    // which then finds the short barrel at 10 + 1 = 11.
    Tick();
    gun.FindMuzzleTransform();
    EXPECT_FLOAT_EQ(StartZOfNextShot(gun), 11.0f);
}

TEST_F(PlayerGunTest, GunWithoutMuzzleSkipsItsShotsWithOneWarning)
{
    PlayerGun& gun = MakeGun("BareGun");
    gun.SetFireRate(125);
    gun.SetShooting(true);
    const std::uint64_t pulses = world.Services().Get<engine::Haptics>().PulseCount();
    // At six frames a shot these 128 frames hold about 21 attempts, so a single line in the log
    // shows that the warning is not repeated.
    Tick(128);
    EXPECT_EQ(BulletsTaken(BulletConfig::kRegularBulletGroupName), 0u);
    EXPECT_EQ(world.Services().Get<engine::Haptics>().PulseCount(), pulses) << "a skipped shot gives no pulse";
    EXPECT_EQ(log.Count("PlayerGun on 'BareGun': no shot fired: it has no muzzle"), 1);
}

TEST_F(PlayerGunTest, GunWhoseConfigurationIsGoneStopsFiring)
{
    PlayerGun* gun = nullptr;
    {
        // The configuration lives in this block while the gun belongs to the world and outlives
        // it. When the block ends the gun must read null instead of keeping a pointer to a dead
        // object.
        BulletConfig runnersConfig = config;
        gun = &MakeGun();
        gun->SetUpBulletConfig(runnersConfig);
        EXPECT_EQ(gun->GetBulletConfig(), &runnersConfig);
    }
    EXPECT_EQ(gun->GetBulletConfig(), nullptr);
    gun->SetShooting(true);
    Tick(128);
    EXPECT_EQ(BulletsTaken(BulletConfig::kRegularBulletGroupName), 0u);
    EXPECT_EQ(log.Count("no shot fired: it has no bullet configuration"), 1);
}

// ---- Bullet kinds and the shared configuration ------------------------------------------------

TEST_F(PlayerGunTest, IncendiaryTakesLaterBulletsFromItsOwnPool)
{
    PlayerGun& gun = MakeGun();
    PlayerGun& second = MakeGun();
    gun.SetShooting(true);
    second.SetShooting(true);
    // At fire rate 10 the interval is 0.556 s, or 36 frames. One shot of each gun falls within
    // these 64 frames and the second is due at frame 72, which the Tick(8) below reaches.
    Tick(64);
    const int regularFlying = BulletsInUse(BulletConfig::kRegularBulletGroupName);
    ASSERT_EQ(regularFlying, 2);
    EXPECT_FALSE(pools->poolExist(BulletConfig::kIncendiaryBulletGroupName));

    config.IsIncendiary = true;  // one switch reaches every gun of the runner
    Tick(8);                     // one more shot each; the first bullets are still in flight
    // The first bullets have flown 36 frames at speed 20 by then, 11.25 units of their range of
    // 12, so they are still in use. Changing the switch must not move them to the other pool.
    EXPECT_EQ(BulletsInUse(BulletConfig::kRegularBulletGroupName), regularFlying);
    EXPECT_EQ(BulletsInUse(BulletConfig::kIncendiaryBulletGroupName), 2);
    EXPECT_EQ(pools->FindPool(BulletConfig::kIncendiaryBulletGroupName)->Count(), BulletConfig::k_PoolCapacity);
}

// ---- Haptics, colliders, recoil ---------------------------------------------------------------

TEST_F(PlayerGunTest, HapticPulseAtMostOncePerFrameHoweverManyGunsFire)
{
    std::vector<PlayerGun*> guns;
    for (int i = 0; i < 5; ++i) {
        guns.push_back(&MakeGun("TestGun", Row(), {0.4f * static_cast<float>(i), 0, 0}));
        // Rate 0 means one shot a second, so all five guns fire together on every 64th frame: 15
        // bullets but three frames with a pulse.
        guns.back()->SetFireRate(0);
        guns.back()->SetShooting(true);
    }
    const std::uint64_t before = world.Services().Get<engine::Haptics>().PulseCount();
    Tick(64 * 3);  // three shots of each gun, all five in the same frames
    EXPECT_EQ(BulletsTaken(BulletConfig::kRegularBulletGroupName), 15u);
    EXPECT_EQ(world.Services().Get<engine::Haptics>().PulseCount() - before, 3u);
}

TEST_F(PlayerGunTest, CollisionSwitchReachesEveryColliderOfTheGun)
{
    PlayerGun& gun = MakeGun();
    std::vector<engine::Collider*> colliders;
    gun.GetObject().GetComponentsInChildren<engine::Collider>(colliders);
    // The loops below would pass on an empty list, so the number of colliders is settled first.
    ASSERT_EQ(colliders.size(), 2u);
    gun.InitializePrepare();
    for (const engine::Collider* collider : colliders) {
        EXPECT_FALSE(collider->Enabled());
    }
    EXPECT_FALSE(gun.m_MagazineLoaded);
    EXPECT_FALSE(gun.Shooting()) << "the copy waiting at the reload zone does not shoot";
    gun.InitializeShoot();
    for (const engine::Collider* collider : colliders) {
        EXPECT_TRUE(collider->Enabled());
    }
    EXPECT_TRUE(gun.m_MagazineLoaded);
    EXPECT_TRUE(gun.Shooting());
}

TEST_F(PlayerGunTest, EveryShotRecoilsTheModelAndItComesBack)
{
    PlayerGun& gun = MakeGun();
    engine::Transform& model = gun.GetGun()->GetTransform();
    // The wait lets the shoot interval pass, since Shoot does nothing before that and there would
    // be no recoil to see.
    Tick(64);
    gun.Shoot();
    // Three frames are about 0.05 s, well inside the recoil of 0.15 s. The 16 after them bring the
    // total to about 0.3 s, when it is over.
    Tick(3);
    EXPECT_LT(model.LocalPosition().z, -0.01f) << "pushed back";
    Tick(16);
    EXPECT_NEAR(model.LocalPosition().z, 0.0f, 1e-5f) << "and home again after 0.15 s";
}

TEST_F(PlayerGunTest, MagazineStateShowsOnTheReloadLook)
{
    PlayerGun& gun = MakeGun();
    ReloadLook& look = gun.GetGun()->GetObject().AddComponent<ReloadLook>();
    gun.SetMagazineLoaded(false);
    gun.SetMagazineLoaded(true);
    // The flag is written directly, past SetMagazineLoaded, so the look hears nothing here. That
    // keeps the list below at one entry for each of the three calls.
    gun.m_MagazineLoaded = false;
    gun.ReloadGun();
    EXPECT_TRUE(gun.m_MagazineLoaded);
    // The last entry is "reload" and not "reload with callback", because ReloadGun hands over an
    // empty function.
    EXPECT_EQ(look.Calls, (std::vector<std::string>{"not loaded", "player", "reload"}));
    PlayerGun& plain = MakeGun("BareGun");
    plain.ReloadGun();  // no reload look: only the flag
    EXPECT_TRUE(plain.m_MagazineLoaded);
}

// ---- Copies ----------------------------------------------------------------------------------

TEST_F(PlayerGunTest, CopyOfALiveGunKeepsItsStatsAndItsOwnMuzzle)
{
    PlayerGun& gun = MakeGun("TestGun", Row(), {0, 0, 5});
    gun.AddFireRate(40);
    gun.AddDamage(3);
    // The source is shooting when it is cloned, so the copy's switch being off below is the work
    // of InitializePrepare.
    gun.SetShooting(true);
    engine::SceneObject& copyObject = engine::Clone(world, gun.GetObject());
    // Moving the copy away tells the two muzzles apart: its own gives 20.5, while one still shared
    // with the source would give 5.5.
    copyObject.GetTransform().SetPosition({0, 0, 20});
    PlayerGun& copy = *copyObject.GetComponent<PlayerGun>();
    copy.InitializePrepare();
    EXPECT_FLOAT_EQ(copy.Damage(), 5);
    EXPECT_FLOAT_EQ(copy.FireRate(), 50);
    EXPECT_FLOAT_EQ(copy.ShootInterval(), gun.ShootInterval());
    EXPECT_EQ(copy.GetGunData().Name, "TestGun");
    EXPECT_FALSE(copy.Shooting());
    EXPECT_EQ(copy.GetBulletConfig(), nullptr) << "the runner hands its record to the copy";
    EXPECT_EQ(copy.GetGun()->GetObject().Parent(), &copyObject);
    // The copy starts without a configuration and could not fire, so it needs this call before a
    // shot is asked of it.
    copy.SetUpBulletConfig(config);
    EXPECT_FLOAT_EQ(StartZOfNextShot(copy), 20.5f);
}

}  // namespace
}  // namespace Tallowgate::test
