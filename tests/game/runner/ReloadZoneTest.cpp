// The reload zone: copies of the main gun filled from the clips the belt brings, the row of
// ready guns, the hand-over to the runner, and what must not happen around it (a late clip
// pulling the runner's guns back, a copy that fires, a hand-over that leaves a clip behind,
// calls that outlive the zone).
#include "tests/game/runner/ReloadZoneFixture.h"

#include "game/runner/CameraManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using runner_test::ReloadZoneFixture;
using Tallowgate::Clip;
using Tallowgate::PlayerGun;

// From the runner's arrival to the run going on: 1.5 + 2 + 1 s, and a little more.
constexpr float k_HandOverSeconds = 4.7f;
// Enough for every cartridge of `count` to move at 0.1 s each.
float LoadingSeconds(int count)
{
    // Twelve cartridges get 1.7 s: 1.2 s of loading and half a second to spare for the clip's
    // arrival.
    return 0.1f * static_cast<float>(count) + 0.5f;
}

struct FillCase {
    int Cartridges;
    // The number of guns the runner leaves with. It is 1 even when no cartridge came, because the
    // empty copy is handed over then.
    std::size_t ReadyGuns;
    std::optional<int> NextCopyHolds;  // none: the row is full and no copy waits
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter. Without it
// a failing case would be shown as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.Cartridges << " cartridges";
}

class ReloadZoneFills : public ::testing::TestWithParam<FillCase> {};

TEST_P(ReloadZoneFills, CartridgesFillCopiesAndTheRunnerLeavesWithTheReadyGuns)
{
    const FillCase c = GetParam();
    ReloadZoneFixture env;
    // The first copy is asked for before the clips come, and the runner arrives after the loading
    // is done, so these cases do not mix loading with the hand-over.
    env.Zone().SpawnGun();
    env.DeliverCartridges(c.Cartridges);
    env.TickSeconds(LoadingSeconds(c.Cartridges));
    env.Arrive();
    env.TickSeconds(k_HandOverSeconds);

    const std::vector<PlayerGun*> guns = env.Runner().PlayerGuns();
    ASSERT_EQ(guns.size(), c.ReadyGuns);
    EXPECT_TRUE(env.Runner().IsMoving()) << "the run goes on past the zone";
    EXPECT_EQ(env.Runner().MainGun(), guns.front()) << "the newest gun leads";
    for (const PlayerGun* gun : guns) {
        EXPECT_TRUE(gun->m_MagazineLoaded);
        EXPECT_TRUE(gun->Shooting());
        EXPECT_EQ(gun->Magazine()->BulletCount(), c.Cartridges == 0 ? 0 : 5)
            << "full guns, or the empty copy when nothing came";
    }
    if (c.NextCopyHolds) {
        // CurrentCount gives -1 when there is no magazine, so an expected 0 means an empty copy
        // that is really there.
        EXPECT_EQ(env.CurrentCount(), *c.NextCopyHolds);
    } else {
        EXPECT_EQ(env.Zone().CurrentGun(), nullptr);
    }
}

// Five cartridges fill one copy. 12 makes two full guns and leaves 2 in the next copy, 30 fills
// all five places of the row so no copy follows, and 0 hands over the empty one.
INSTANTIATE_TEST_SUITE_P(RequirementOfFive, ReloadZoneFills,
                         ::testing::Values(FillCase{0, 1, 0}, FillCase{5, 1, 0}, FillCase{12, 2, 2},
                                           FillCase{30, 5, std::nullopt}),
                         [](const ::testing::TestParamInfo<FillCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so the cartridge count must differ
                             // between the cases.
                             return std::to_string(param.param.Cartridges) + "Cartridges";
                         });

TEST(ReloadZoneTest, TwoClipsArrivingTogetherAreUsedOneAfterTheOtherAtOneCartridgeATenthOfASecond)
{
    ReloadZoneFixture env;
    env.Zone().SpawnGun();
    // Both clips are set down at the same spot before a frame runs, so they enter the zone
    // together and the zone has to put them in order.
    Clip& first = env.Deliver(3);
    Clip& second = env.Deliver(3);
    env.Tick(2);  // in, and the first cartridge moved
    EXPECT_EQ(first.LoadCount(), 2);
    EXPECT_EQ(second.LoadCount(), 3);
    env.TickSeconds(0.15f);
    EXPECT_EQ(first.LoadCount(), 1) << "one cartridge every 0.1 s, not one a frame";
    EXPECT_EQ(second.LoadCount(), 3) << "the second waits until the first is empty";
    env.TickSeconds(0.2f);
    EXPECT_EQ(first.LoadCount(), 0);
    EXPECT_TRUE(first.Cleared()) << "an empty clip is thrown away";
    EXPECT_LT(second.LoadCount(), 3);
    // By now all six cartridges have had time to move, one every 0.1 s across both clips.
    env.TickSeconds(0.5f);
    EXPECT_EQ(env.Zone().LoadedGuns().size(), 1u) << "five of the six filled the first copy";
    EXPECT_EQ(env.CurrentCount(), 1) << "the sixth went into the next";
}

TEST(ReloadZoneTest, ALateClipFillsACopyThatStaysAndNeverPullsTheRunnersGunsBack)
{
    ReloadZoneFixture env;
    env.Zone().SpawnGun();
    // Ten cartridges come as clips of six and four and fill two copies exactly, so a third, empty
    // one is waiting when the runner leaves.
    env.DeliverCartridges(10);
    env.TickSeconds(LoadingSeconds(10));
    env.Arrive();
    env.TickSeconds(k_HandOverSeconds + 1.0f);  // handed over, lined up, running
    const std::vector<PlayerGun*> guns = env.Runner().PlayerGuns();
    ASSERT_EQ(guns.size(), 2u);
    std::vector<glm::vec3> lineUp;
    for (const PlayerGun* gun : guns) {
        // The runner is moving, so the guns are compared by their place on its mount. The waiting
        // copy below stays in the world and is compared by its world position.
        lineUp.push_back(gun->GetTransform().LocalPosition());
    }
    ASSERT_NE(env.Zone().CurrentGun(), nullptr);
    const glm::vec3 copyPlace = env.Zone().CurrentGun()->GetTransform().Position();

    // Twelve would be enough for two more full guns. After the hand-over the waiting copy takes
    // five and no further one is begun.
    env.DeliverCartridges(12);
    env.TickSeconds(LoadingSeconds(12) + 1.0f);
    EXPECT_EQ(env.CurrentCount(), 5) << "the late copy fills up";
    EXPECT_NEAR(glm::distance(env.Zone().CurrentGun()->GetTransform().Position(), copyPlace), 0.0f, 1e-4f)
        << "and stays where it was loaded";
    EXPECT_TRUE(env.Zone().LoadedGuns().empty()) << "nothing joins a row that was handed over";
    ASSERT_EQ(env.Runner().PlayerGuns(), guns);
    for (std::size_t i = 0; i < guns.size(); ++i) {
        // A gun drawn back to the row could change its parent, its place or both, so each is
        // checked.
        EXPECT_EQ(guns[i]->GetObject().Parent(), &env.Runner().GunMount())
            << "gun " << i << " is still carried";
        EXPECT_NEAR(glm::distance(guns[i]->GetTransform().LocalPosition(), lineUp[i]), 0.0f, 1e-4f)
            << "gun " << i << " was tweened away from the line-up";
    }
}

TEST(ReloadZoneTest, ACopyMadeWhileTheMainGunFiresNeverFiresAndStartsEmpty)
{
    ReloadZoneFixture env;
    PlayerGun& main = *env.Runner().MainGun();
    main.InitializeShoot();
    main.Magazine()->SetCapacity(5);
    // Cloning the main gun would carry these 3 cartridges into the copy, so the 0 expected below
    // shows that the zone empties the magazine it hands out.
    main.Magazine()->SetBulletCount(3);  // a gun that was itself a loaded copy once
    env.Tick(3);
    env.Zone().SpawnGun();
    PlayerGun* copy = env.Zone().CurrentGun();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &main);
    // A second is longer than the shoot interval at fire rate 10, about 0.56 s, so a copy that had
    // kept the shooting state would have had time to fire.
    env.TickSeconds(1.0f);
    EXPECT_TRUE(main.Shooting());
    EXPECT_FALSE(copy->Shooting());
    EXPECT_FALSE(copy->m_MagazineLoaded);
    EXPECT_EQ(env.CurrentCount(), 0);
    EXPECT_EQ(copy->Magazine()->Capacity(), 5);
    std::vector<engine::Collider*> colliders;
    copy->GetObject().GetComponentsInChildren<engine::Collider>(colliders);
    for (const engine::Collider* collider : colliders) {
        EXPECT_FALSE(collider->Enabled()) << "the waiting copy is felt by nothing on the track";
    }
}

TEST(ReloadZoneTest, AClipForAZoneWithoutACopyMakesOneFirstAndDoesNothingWithoutAGunToCopy)
{
    {
        // Each block has its own world. The first must be gone before the second is built, because
        // the zone is reached through a single Instance().
        ReloadZoneFixture env;  // built afresh: nobody has asked for a copy yet
        (void)env.Deliver(3);
        env.TickSeconds(0.6f);
        ASSERT_NE(env.Zone().CurrentGun(), nullptr);
        EXPECT_EQ(env.CurrentCount(), 3);
    }
    {
        ReloadZoneFixture env;
        // Without a main gun there is nothing to clone. The zone must then refuse the clip
        // altogether, neither listing it nor taking a cartridge from it.
        env.Runner().SetMainGun(nullptr);
        Clip& clip = env.Deliver(3);
        env.TickSeconds(0.6f);
        EXPECT_EQ(env.Zone().CurrentGun(), nullptr);
        EXPECT_TRUE(env.Zone().Clips().empty());
        EXPECT_EQ(clip.LoadCount(), 3) << "the clip is left as it is";
    }
}

TEST(ReloadZoneTest, AClipEnteringTwiceIsUsedOnceAndThrownAwayOnce)
{
    ReloadZoneFixture env;
    env.Zone().SpawnGun();
    Clip& clip = env.Deliver(6);
    // Two trigger colliders on one object can report the same clip to the zone twice in one step,
    // and the zone has to list it once.
    auto& second = clip.GetObject().AddComponent<engine::BoxCollider>();  // a second collider
    second.SetTrigger(true);
    env.Tick(1);
    EXPECT_EQ(env.Zone().Clips().size(), 1u);
    clip.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});  // out of the zone...
    env.Tick(1);
    clip.GetTransform().SetPosition(ReloadZoneFixture::k_BeltEnd);  // ...and in again
    env.Tick(1);
    // Leaving and coming back is a new entry for the physics, so a second listing is possible here
    // too.
    EXPECT_LE(env.Zone().Clips().size(), 1u);
    env.TickSeconds(LoadingSeconds(6));
    EXPECT_EQ(env.Zone().LoadedGuns().size(), 1u);
    // Six cartridges fill the copy of five and leave one over. Counting the clip twice would give
    // 12 and a second full gun.
    EXPECT_EQ(env.CurrentCount(), 1) << "six cartridges, not twelve";

    ASSERT_TRUE(clip.Cleared());
    // The reference turns null when the object is destroyed, so it can still be asked after the
    // throw, when `clip` itself must no longer be used.
    engine::Ref<engine::SceneObject> object = clip.GetObject();
    clip.Clear();  // again: nothing more
    auto& tweens = engine::TweenSystem::Of(env.World());
    // A second Clear that started the throw again would leave two tweens playing on the same
    // object.
    EXPECT_EQ(tweens.PlayingCount(engine::TweenTarget::Of(clip.GetObject())), 1);
    env.TickSeconds(Clip::k_ThrowSeconds + 0.2f);
    EXPECT_EQ(object.Get(), nullptr) << "gone once it has landed";
}

TEST(ReloadZoneTest, FiveReadyGunsSendTheRemainingClipsAwayAtOnce)
{
    ReloadZoneFixture env;
    env.Zone().SpawnGun();
    std::vector<engine::Ref<Clip>> clips;  // the first ones are thrown away and gone before the row is full
    for (int i = 0; i < 7; ++i) {
        // Seven clips bring 42 cartridges but the row takes 25: four whole clips and one cartridge
        // of the fifth. The last two are not touched.
        clips.emplace_back(&env.Deliver(6));
    }
    // Stepping frame by frame stops right when the fifth gun joins, before the last clip has been
    // thrown out and destroyed. The limit of 600 frames ends the loop if the row does not fill.
    for (int frame = 0; frame < 600 && env.Zone().LoadedGuns().size() < 5; ++frame) {
        env.Tick(1);
    }
    ASSERT_EQ(env.Zone().LoadedGuns().size(), 5u);
    EXPECT_TRUE(env.Zone().Clips().empty()) << "no clip waits once the row is full";
    for (const engine::Ref<Clip>& clip : clips) {
        // A clip used early may already be destroyed, so the reference is tested before it is
        // followed.
        EXPECT_TRUE(!clip.Get() || clip->Cleared());
    }
    ASSERT_NE(clips.back().Get(), nullptr);
    EXPECT_TRUE(clips.back()->Cleared()) << "the last clip is sent away at once";
    EXPECT_GT(clips.back()->LoadCount(), 0) << "unused";
    env.Arrive();
    env.TickSeconds(k_HandOverSeconds);
    EXPECT_EQ(env.Runner().PlayerGuns().size(), 5u);
}

TEST(ReloadZoneTest, TheHandOverWaitsForAClipStillOnTheBelt)
{
    ReloadZoneFixture env;
    engine::SceneObject& belt = env.World().CreateObject("LevelConveyor");
    belt.GetTransform().SetPosition({ReloadZoneFixture::k_BeltEnd.x, 0.0f, 0.0f});
    // The belt has to end at the zone's place for clips, in x as well as in z, or the riding clip
    // would not stop inside the zone.
    belt.AddComponent<Tallowgate::LevelConveyor>().SetMaxZ(ReloadZoneFixture::k_BeltEnd.z);
    env.Zone().SpawnGun();
    // MakeClip is used instead of Deliver, because Deliver would set the clip down at the end of
    // the belt and leave nothing to wait for.
    Clip& clip = env.MakeClip(5, {-1.2f, 0.0f, 20.0f});
    clip.Apply();  // hops onto the belt and rides the last nine units
    env.Arrive();
    env.Tick(3);
    EXPECT_TRUE(env.Zone().PlayerArrived());
    EXPECT_TRUE(clip.IsOnItsWay());
    EXPECT_FALSE(env.Zone().TransportFinished()) << "the clip on the belt is waited for";
    env.TickSeconds(2.0f);
    EXPECT_TRUE(env.Zone().TransportFinished());
    env.TickSeconds(k_HandOverSeconds);
    const std::vector<PlayerGun*> guns = env.Runner().PlayerGuns();
    ASSERT_EQ(guns.size(), 1u);
    // Five tells the filled copy from the empty one the runner would have got if the hand-over had
    // not waited.
    EXPECT_EQ(guns.front()->Magazine()->BulletCount(), 5) << "the runner leaves with the clip's cartridges";
}

struct StopCase {
    const char* Name;
    float StopAfter;         // seconds after the hand-over started
    std::size_t GunsAfter;   // what the runner carries in the end
};

TEST(ReloadZoneTest, TheRunGoesOnOnlyWhileTheRunnerWaitsAtTheZone)
{
    const StopCase cases[] = {
        {"stopped before the hand-over", 1.0f, 1u},
        {"stopped between the hand-over and the run going on", 3.8f, 2u},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ReloadZoneFixture env;
        env.Zone().SpawnGun();
        env.DeliverCartridges(10);
        env.TickSeconds(LoadingSeconds(10));
        const PlayerGun* first = env.Runner().MainGun();
        env.Arrive();
        env.TickSeconds(c.StopAfter);
        env.Runner().StopAll();  // game over
        // The wait covers every step of the hand-over that could still be pending, so a late
        // restart of the run would show.
        env.TickSeconds(k_HandOverSeconds);
        EXPECT_FALSE(env.Runner().IsMoving());
        const std::vector<PlayerGun*> guns = env.Runner().PlayerGuns();
        EXPECT_EQ(guns.size(), c.GunsAfter);
        for (const PlayerGun* gun : guns) {
            EXPECT_FALSE(gun->Shooting());
        }
        if (c.GunsAfter == 1u) {
            EXPECT_EQ(guns.front(), first) << "no guns were handed over";
        }
    }
}

TEST(ReloadZoneTest, ItsDelayedCallsDieWithIt)
{
    ReloadZoneFixture env;
    env.Zone().SpawnGun();
    env.DeliverCartridges(5);
    env.TickSeconds(LoadingSeconds(5));
    const PlayerGun* first = env.Runner().MainGun();
    env.Arrive();
    env.TickSeconds(0.5f);
    // The zone has finished with its clips here, so the timer for the next step is already running
    // and is part of the count taken below.
    ASSERT_TRUE(env.Zone().TransportFinished());
    const std::size_t pending = env.World().GetTimers().PendingCount();
    env.World().Destroy(env.Zone().GetObject());  // the level is unloaded
    env.Tick(1);
    EXPECT_EQ(env.World().GetTimers().PendingCount(), pending - 1) << "the hand-over's next step is dropped";
    // Long enough for the whole hand-over. A call that had outlived the zone would change the guns
    // or start the run in this time.
    env.TickSeconds(k_HandOverSeconds);
    EXPECT_FALSE(env.Runner().IsMoving());
    ASSERT_EQ(env.Runner().PlayerGuns().size(), 1u);
    EXPECT_EQ(env.Runner().PlayerGuns().front(), first);
}

TEST(ReloadZoneTest, TheRowIsCentredOnItsMarkerWithTheFirstGunOnTheRight)
{
    ReloadZoneFixture env;
    env.Zone().SpawnGun();
    env.DeliverCartridges(25);
    // The additional 0.6 s let the last gun finish its way to its place in the row before the
    // positions are compared.
    env.TickSeconds(LoadingSeconds(25) + 0.6f);
    ASSERT_EQ(env.Zone().LoadedGuns().size(), 5u);
    const glm::vec3 centre = env.Zone().GetGunPositionAt(2);
    // The places are 1.5 apart around index 2, so x is (2 - i) * 1.5 from the centre: 3 for the
    // first gun and -3 for the fifth.
    const float expected[] = {3.0f, 1.5f, 0.0f, -1.5f, -3.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(env.Zone().GetGunPositionAt(i).x - centre.x, expected[i], 1e-4f);
        EXPECT_NEAR(glm::distance(env.Zone().LoadedGuns()[static_cast<std::size_t>(i)]->GetTransform().Position(),
                                  env.Zone().GetGunPositionAt(i)),
                    0.0f, 1e-3f)
            << "gun " << i << " stands at its place";
    }
}

TEST(ReloadZoneTest, ASecondZoneRemovesItselfAndTheFirstStaysTheOne)
{
    ReloadZoneFixture env;
    engine::SceneObject& second = engine::Instantiate(env.World(), "ReloadZoneMarker");
    // The second zone asks for its own destruction while it is being instantiated. The object is
    // still there until the world removes it, so its flag can be read here without a frame
    // passing.
    EXPECT_TRUE(second.IsDestroyRequested());
    EXPECT_EQ(Tallowgate::ReloadZone::Instance(), &env.Zone());
}

TEST(ReloadZoneTest, TheCameraTurnsToTheZoneTheRunnerStopsAt)
{
    ReloadZoneFixture env;
    auto& camera = *engine::Instantiate(env.World(), "CameraRig").GetComponent<Tallowgate::CameraManager>();
    env.Zone().SpawnGun();
    env.Arrive();
    // The camera turns through the runner's contact with the zone, which needs the physics to step
    // first.
    env.Tick(2);
    ASSERT_NE(camera.VirtualCamera(), nullptr);
    EXPECT_EQ(camera.VirtualCamera()->FollowTarget(), &env.Zone().GetObject());
}

// --- copies made ahead ---------------------------------------------------------------------

// Counts the Awake calls of every copy it is cloned into.
class AwakeProbe final : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<AwakeProbe>&) {}
    void Awake() override { ++s_Awakened; }
    // The counter is shared by all probes in the process, so a test sets it to 0 before it counts.
    static inline int s_Awakened = 0;
};

// The first object of that name in the tree of `root`, depth first (the gun's builder moves
// its slots onto the model, so paths change).
engine::SceneObject& Named(engine::SceneObject& root, std::string_view name)
{
    engine::SceneObject* found = nullptr;
    root.ForEachInTree([&](engine::SceneObject& object) {
        // The visit goes on through the whole tree after a match, so the null check is what keeps
        // the first object and not the last.
        if (found == nullptr && object.Name() == name) {
            found = &object;
        }
    });
    EXPECT_NE(found, nullptr) << name;
    // Callers get a valid reference even when the name is missing. The failure is already recorded
    // by then and the test can run on.
    return found != nullptr ? *found : root;
}

// What SpawnGun does to a copy, done to a fresh one for comparison.
PlayerGun& PreparedFreshCopy(ReloadZoneFixture& env, PlayerGun& main)
{
    engine::SceneObject& zone = env.Zone().GetObject();
    // The place is read from the zone's current copy, so this may be called only while one is
    // waiting. The fresh copy then stands exactly where that one does.
    const glm::vec3 marker = env.Zone().CurrentGun()->GetTransform().Position();
    engine::SceneObject& copy =
        engine::Clone(env.World(), main.GetObject(), marker, zone.GetTransform().Rotation(), &zone);
    PlayerGun& gun = *copy.GetComponent<PlayerGun>();
    gun.SetShooting(false);
    gun.InitializePrepare();
    gun.Magazine()->SetCapacity(5);
    gun.Magazine()->SetBulletCount(0);
    return gun;
}

// Object by object: the same names, switched on alike, at the same place, the same parts enabled.
void ExpectSameTree(const engine::SceneObject& expected, const engine::SceneObject& actual, const std::string& path)
{
    // A fatal failure leaves this call before the lists are walked. The size checks below do the
    // same, so no index goes past the end of the shorter tree.
    ASSERT_EQ(actual.Name(), expected.Name()) << path;
    EXPECT_EQ(actual.ActiveSelf(), expected.ActiveSelf()) << path;
    EXPECT_NEAR(glm::distance(actual.GetTransform().Position(), expected.GetTransform().Position()), 0.0f, 1e-4f)
        << path;
    EXPECT_NEAR(glm::distance(actual.GetTransform().LossyScale(), expected.GetTransform().LossyScale()), 0.0f, 1e-4f)
        << path;
    ASSERT_EQ(actual.Components().size(), expected.Components().size()) << path;
    for (std::size_t i = 0; i < expected.Components().size(); ++i) {
        // The parts are compared by their place in the list, so a copy with the same parts in
        // another order may fail here.
        EXPECT_EQ(actual.Components()[i]->Enabled(), expected.Components()[i]->Enabled()) << path << " part " << i;
    }
    ASSERT_EQ(actual.Children().size(), expected.Children().size()) << path;
    for (std::size_t i = 0; i < expected.Children().size(); ++i) {
        // The path grows with each level, so a failure names the object deep in the tree where the
        // two differ.
        ExpectSameTree(*expected.Children()[i], *actual.Children()[i], path + "/" + expected.Children()[i]->Name());
    }
}

// The copies after the first are made with it, but each takes up what the main gun has
// become by the time it is needed, as a copy made then would.
TEST(ReloadZoneTest, ACopyMadeAheadIsWhatAFreshCopyOfTheMainGunWouldBeWhenItIsTaken)
{
    ReloadZoneFixture env;
    env.Zone().SpawnGun();  // the level's build
    PlayerGun& main = *env.Runner().MainGun();
    // These changes come after SpawnGun, so a copy made ahead cannot have them from its cloning
    // and must take them up when it is taken.
    main.AddDamage(3.0f);  // gates passed since
    main.AddFireRate(7.0f);
    main.AddRange(4.0f);
    engine::SceneObject& model = Named(main.GetObject(), "Model");
    model.GetTransform().SetLocalPose({0.1f, -0.05f, -0.2f}, glm::angleAxis(0.3f, glm::vec3(1, 0, 0)),
                                      glm::vec3(1.1f));  // caught mid-recoil
    // The search for Level starts at Barrel, so an object of the same name elsewhere in the gun is
    // not picked by mistake.
    Named(Named(main.GetObject(), "Barrel"), "Level").GetComponent<engine::TextLabel>()->SetEnabled(false);

    PlayerGun* first = env.Zone().CurrentGun();
    // GunReady is called directly, which moves the zone to its next copy without any clip or
    // cartridge.
    env.Zone().GunReady();  // the first copy is full: the next one is taken
    PlayerGun* taken = env.Zone().CurrentGun();
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(taken, first);
    EXPECT_EQ(taken->GetObject().Parent(), &env.Zone().GetObject());
    EXPECT_TRUE(taken->GetObject().ActiveInHierarchy());
    // Exact equality is right here although these are floats: the values are to be carried over
    // from the main gun, not worked out again.
    EXPECT_EQ(taken->Damage(), main.Damage());
    EXPECT_EQ(taken->FireRate(), main.FireRate());
    EXPECT_EQ(taken->Range(), main.Range());
    EXPECT_EQ(taken->GetGunData().Name, main.GetGunData().Name);

    // No frame runs between the changes to the main gun and this clone, so both copies are held
    // against the same state, the shifted model included.
    PlayerGun& fresh = PreparedFreshCopy(env, main);
    ExpectSameTree(fresh.GetObject(), taken->GetObject(), "Pistol");
}

// A copy made ahead wakes when it is taken, as a fresh copy would, not at the level's build;
// a main gun whose parts changed since gets a fresh copy with the new parts.
TEST(ReloadZoneTest, CopiesMadeAheadWakeWhenTakenAndAChangedMainGunIsCopiedAfresh)
{
    engine::ComponentRegistry::Instance().Register<AwakeProbe>("ReloadZoneTestAwakeProbe");
    ReloadZoneFixture env;
    PlayerGun& main = *env.Runner().MainGun();
    main.GetObject().AddComponent<AwakeProbe>();
    // Adding the probe to the main gun may already have counted, so the counter starts again from
    // here.
    AwakeProbe::s_Awakened = 0;

    env.Zone().SpawnGun();
    EXPECT_EQ(AwakeProbe::s_Awakened, 1) << "only the copy that waits has woken";
    env.Zone().GunReady();
    EXPECT_EQ(AwakeProbe::s_Awakened, 2);

    // A new child gives the main gun a tree that the copies made ahead do not have. Bringing their
    // values up to date would not add it, so the next copy must be cloned afresh.
    env.World().CreateObject("Sticker", &Named(main.GetObject(), "Model"));
    env.Zone().GunReady();
    PlayerGun* copy = env.Zone().CurrentGun();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Named(copy->GetObject(), "Sticker").Parent()->Name(), "Model") << "copied as the main gun is now";
    // Exactly one more: the copies that no longer fit are left without having woken.
    EXPECT_EQ(AwakeProbe::s_Awakened, 3);
    EXPECT_EQ(env.Zone().LoadedGuns().size(), 2u);
}

}  // namespace
