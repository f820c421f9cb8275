/*
 * Pins down what a world does to objects and components over a frame: which hooks run, in what
 * order, and when destroyed things really go. Recording components append lines such as "a.Update"
 * to one shared journal, a test drives frames with Tick, and the journal is compared whole, so a
 * missing, extra or misplaced hook fails. Creation and enabling act at once, Start waits for a
 * tick, and destruction only marks its target until the frame ends. Other tests follow handles,
 * scenes and block storage through the same cycle.
 */
#include "engine/scene/World.h"

#include "engine/core/BlockPool.h"
#include "support/HookRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using support::HookRecorder;
using Journal = std::vector<std::string>;

class WorldTest : public ::testing::Test {
protected:
    // The journal is shared by the tests, and a world going away with its fixture still adds
    // OnDisable and OnDestroy lines, so it is emptied before each test.
    void SetUp() override { HookRecorder::Journal().clear(); }
    Journal& journal() { return HookRecorder::Journal(); }

    engine::World world;
};

TEST_F(WorldTest, HooksRunInTheDocumentedOrder)
{
    engine::SceneObject& a = world.CreateObject("a");
    a.AddComponent<HookRecorder>();
    EXPECT_EQ(journal(), (Journal{"a.Awake", "a.OnEnable"})) << "creation and enable run at once";

    world.Tick(1.0f / 60.0f);
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(journal(), (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                  "a.LateUpdate"}));
}

TEST_F(WorldTest, UpdatesRunInCreationOrderAndNewcomersWaitForStart)
{
    auto& first = world.CreateObject("first").AddComponent<HookRecorder>();
    world.CreateObject("second").AddComponent<HookRecorder>();
    first.onUpdate = [this] {
        // The count is already 1 during the updates of the first tick, so the newcomer is made
        // once, in the middle of that walk.
        if (world.FrameCount() == 1) {
            world.CreateObject("late").AddComponent<HookRecorder>();
        }
    };
    world.Tick(0.1f);
    world.Tick(0.1f);
    // late awakes inside the walk, between the updates of first and second, but its Start, Update
    // and LateUpdate wait for the second tick. There its Start comes before any Update.
    const Journal expected{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable",
                           "first.Start", "second.Start",
                           "first.Update", "late.Awake", "late.OnEnable", "second.Update",
                           "first.LateUpdate", "second.LateUpdate",
                           "late.Start", "first.Update", "second.Update", "late.Update",
                           "first.LateUpdate", "second.LateUpdate", "late.LateUpdate"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(WorldTest, DestructionWaitsForTheEndOfTheFrameAndTakesChildren)
{
    engine::SceneObject& parent = world.CreateObject("parent");
    engine::SceneObject& child = world.CreateObject("child", &parent);
    parent.AddComponent<HookRecorder>();
    child.AddComponent<HookRecorder>();
    const engine::Ref<engine::SceneObject> parentRef = parent;
    const engine::Ref<engine::SceneObject> childRef = child;
    world.Tick(0.1f);
    journal().clear();

    world.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    // GetLive leaves out marked objects, while the plain test of a handle asks only whether the
    // object still exists.
    EXPECT_EQ(childRef.GetLive(), nullptr) << "but already marked, children too";
    world.Tick(0.1f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal(), (Journal{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}))
        << "a destroyed object gets no Update in its last frame";
}

TEST_F(WorldTest, HandleOfAFreedSlotNeverSeesItsNextOccupant)
{
    engine::Ref<engine::SceneObject> old = world.CreateObject("old");
    world.Destroy(*old);
    world.Tick(0.1f);
    // The tick has freed the first object, so this one may take its slot; the old handle must stay
    // empty even then.
    engine::SceneObject& fresh = world.CreateObject("fresh");
    EXPECT_FALSE(old);
    EXPECT_EQ(engine::Ref<engine::SceneObject>(fresh).Get(), &fresh);
}

TEST_F(WorldTest, ActivationRunsHooksAcrossTheSubtree)
{
    engine::SceneObject& root = world.CreateObject("root");
    engine::SceneObject& child = world.CreateObject("child", &root);
    root.SetActive(false);
    child.AddComponent<HookRecorder>();
    EXPECT_TRUE(journal().empty()) << "no Awake under an inactive parent";
    // Awake was held back until the child became active in the tree. It runs once, here, together
    // with OnEnable.
    root.SetActive(true);
    root.SetActive(false);
    // The child's own flag changes while the root is off, which runs no hook because the child was
    // already inactive.
    child.SetActive(false);
    root.SetActive(true);  // child still off
    EXPECT_EQ(journal(), (Journal{"child.Awake", "child.OnEnable", "child.OnDisable"}));
}

TEST_F(WorldTest, DisabledComponentDoesNotUpdateAndStartsWhenEnabled)
{
    auto& rec = world.CreateObject("c").AddComponent<HookRecorder>();
    // Switched off before the first tick, so Start is still owed and comes in the tick after it is
    // enabled again.
    rec.SetEnabled(false);
    world.Tick(0.1f);
    rec.SetEnabled(true);
    world.Tick(0.1f);
    EXPECT_EQ(journal(), (Journal{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable", "c.Start", "c.Update",
                                  "c.LateUpdate"}));
}

// --- which components the frame walks ---------------------------------------------------

// Components that override only one of the per-frame hooks, and one that overrides neither.
class UpdateOnly : public engine::Component {
public:
    void Update() override { HookRecorder::Journal().push_back(GetObject().Name() + ".Update"); }
};

class LateOnly : public engine::Component {
public:
    void LateUpdate() override { HookRecorder::Journal().push_back(GetObject().Name() + ".LateUpdate"); }
};

// Writes nothing to the journal, so its effect can be seen only through the order of the others.
class Passive : public engine::Component {
};

// Overrides Update through its base class only.
class InheritsUpdate : public UpdateOnly {
};

// Passive components fall out of the walks after their first frame, and the components
// after them keep their order and their hooks through every later change to the lists.
TEST_F(WorldTest, OnlyOverriddenHooksRunAndKeepTheirOrderAsOthersComeAndGo)
{
    engine::SceneObject& passive = world.CreateObject("passive");
    auto& idle = passive.AddComponent<Passive>();
    world.CreateObject("u").AddComponent<UpdateOnly>();
    world.CreateObject("l").AddComponent<LateOnly>();
    engine::SceneObject& both = world.CreateObject("both");
    both.AddComponent<HookRecorder>();
    world.CreateObject("heir").AddComponent<InheritsUpdate>();
    world.CreateObject("idle2").AddComponent<Passive>();
    world.Tick(0.1f);
    journal().clear();

    // Frees the passive component, whose old places in the walks now belong to others.
    world.Destroy(idle);
    world.Tick(0.1f);
    EXPECT_EQ(journal(), (Journal{"u.Update", "both.Update", "heir.Update", "l.LateUpdate", "both.LateUpdate"}));
    journal().clear();

    // Marked before the tick, so it gets no Update; its OnDisable and OnDestroy come at the end of
    // the first frame. late was made between ticks and so updates in that same frame, behind heir.
    world.Destroy(both);
    world.CreateObject("late").AddComponent<UpdateOnly>();
    world.Tick(0.1f);
    world.Tick(0.1f);
    EXPECT_EQ(journal(), (Journal{"u.Update", "heir.Update", "late.Update", "l.LateUpdate",  // both was asked to go
                                  "both.OnDisable", "both.OnDestroy",
                                  "u.Update", "heir.Update", "late.Update", "l.LateUpdate"}));
}

// A component switched off and on again, by itself or with its object, while the walk is
// under way: the walk sees it as it is when its turn comes.
TEST_F(WorldTest, SwitchingComponentsDuringTheWalkTakesEffectAtTheirTurn)
{
    auto& first = world.CreateObject("first").AddComponent<HookRecorder>();
    auto& second = world.CreateObject("second").AddComponent<HookRecorder>();
    engine::SceneObject& third = world.CreateObject("third");
    third.AddComponent<UpdateOnly>();
    world.Tick(0.1f);
    journal().clear();

    // first is walked before the other two, so this reaches them ahead of their turns: neither
    // updates in this frame, nor does second get its LateUpdate. third writes no line on being
    // disabled, as UpdateOnly records Update alone.
    first.onUpdate = [&] {
        second.SetEnabled(false);
        third.SetActive(false);
    };
    world.Tick(0.1f);
    // Switched on ahead of their turns, both update in this same frame. second gets no further
    // Start, having started in the first tick.
    first.onUpdate = [&] {
        second.SetEnabled(true);
        third.SetActive(true);
    };
    world.Tick(0.1f);
    EXPECT_EQ(journal(), (Journal{"first.Update", "second.OnDisable", "first.LateUpdate",
                                  "first.Update", "second.OnEnable", "second.Update", "third.Update",
                                  "first.LateUpdate", "second.LateUpdate"}));
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObject)
{
    engine::SceneObject& o = world.CreateObject("o");
    auto& rec = o.AddComponent<HookRecorder>();
    world.Destroy(rec);
    EXPECT_EQ(o.GetComponent<HookRecorder>(), &rec) << "until the end of the frame";
    world.Tick(0.1f);
    EXPECT_EQ(o.GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(journal(), (Journal{"o.Awake", "o.OnEnable", "o.OnDisable", "o.OnDestroy"}));
}

TEST_F(WorldTest, AnObjectMovedOutOfATreeBeingDestroyedStillGoesAtTheEndOfTheFrame)
{
    for (bool backUnder : {false, true}) {
        engine::SceneObject& doomed = world.CreateObject("doomed");
        engine::SceneObject& keeper = world.CreateObject("keeper");
        engine::SceneObject& child = world.CreateObject("child", &doomed);
        engine::SceneObject& grandchild = world.CreateObject("grandchild", &child);
        const engine::Ref<engine::SceneObject> childRef = child;
        const engine::Ref<engine::SceneObject> grandchildRef = grandchild;
        world.Destroy(doomed);
        // Destroy has marked the whole tree; a new parent must not lift the mark, nor may moving
        // the child back under doomed, which exists until the tick.
        child.SetParent(&keeper, true);
        if (backUnder) {
            child.SetParent(&doomed, true);
        }
        world.Tick(0.1f);
        EXPECT_EQ(childRef.Get(), nullptr) << (backUnder ? "moved back" : "moved out") << ": a marked object lives on";
        EXPECT_EQ(grandchildRef.Get(), nullptr) << "its children go with it";
        EXPECT_TRUE(keeper.Children().empty());
        // The keeper was never marked, so it is removed by hand before the next round.
        world.Destroy(keeper);
        world.Tick(0.1f);
    }
}

TEST_F(WorldTest, ClockAdvancesByTheGivenStep)
{
    for (int i = 0; i < 60; ++i) {
        world.Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(world.FrameCount(), 60u);
    // Sixty steps of 1/60 add up to 1 only within float rounding, hence the tolerance.
    EXPECT_NEAR(world.Time(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(world.DeltaTime(), 1.0f / 60.0f);
}

TEST_F(WorldTest, FindObjectsOfTypeSeesActiveOnesUnlessAskedForAll)
{
    world.CreateObject("a").AddComponent<HookRecorder>();
    engine::SceneObject& b = world.CreateObject("b");
    b.AddComponent<HookRecorder>();
    b.SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<HookRecorder>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<HookRecorder>(true).size(), 2u);
}

TEST_F(WorldTest, UnloadingASceneDestroysItsObjectsButNotPersistentOnes)
{
    engine::Scene& level = world.CreateScene("Level");
    // CreateObject puts new roots in the active scene, so crate and keeper both start in Level;
    // keeper is then moved out before the unload.
    world.SetActiveScene(level);
    engine::Ref<engine::SceneObject> inLevel = world.CreateObject("crate");
    engine::SceneObject& keeper = world.CreateObject("keeper");
    world.DontDestroyOnLoad(keeper);
    world.UnloadScene(level);
    world.Tick(0.1f);
    EXPECT_FALSE(inLevel);
    EXPECT_EQ(world.FindRoot("keeper"), &keeper);
    EXPECT_EQ(world.FindScene("Level"), nullptr);
    EXPECT_NE(&world.ActiveScene(), &level);
}

TEST_F(WorldTest, TearingDownTheWorldDisablesAndDestroysEverything)
{
    {
        engine::World inner;
        inner.CreateObject("x").AddComponent<HookRecorder>();
        // The newest world is the current one, and the outer world takes over again when it goes.
        // With no tick, x never starts.
        EXPECT_EQ(engine::World::Current(), &inner);
    }
    EXPECT_EQ(engine::World::Current(), &world);
    EXPECT_EQ(journal(), (Journal{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"}));
}

TEST_F(WorldTest, RootsLeaveTheirSceneFromAnyPlaceAndTheOthersKeepTheirOrder)
{
    std::vector<engine::SceneObject*> roots;
    for (const char* name : {"r0", "r1", "r2", "r3", "r4", "r5"}) {
        roots.push_back(&world.CreateObject(name));
    }
    // One root leaves from the middle, one from the front and one from the back: r2 moves to the
    // persistent scene, while r0 and r5 are destroyed by the tick.
    world.DontDestroyOnLoad(*roots[2]);
    world.Destroy(*roots[0]);
    world.Destroy(*roots[5]);
    world.Tick(0.1f);
    const auto names = [](const engine::Scene& scene) {
        Journal seen;
        for (const auto& root : scene.Roots()) {
            seen.push_back(root->Name());
        }
        return seen;
    };
    EXPECT_EQ(names(world.ActiveScene()), (Journal{"r1", "r3", "r4"}));
    EXPECT_EQ(names(world.PersistentScene()), (Journal{"r2"}));
}

// Components of sizes the block pool treats differently: larger than any pooled block, and
// aligned more strictly than pooled blocks are.
struct LargeComponent : engine::Component {
    std::array<float, 600> samples{};
};
struct AlignedComponent : engine::Component {
    alignas(64) glm::vec4 lanes[2]{};
};

TEST_F(WorldTest, StorageOfDestroyedObjectsIsReusedWhileTheirHandlesStayAbsent)
{
    const auto build = [this] {
        engine::SceneObject& root = world.CreateObject("turret");
        for (int arm = 0; arm < 6; ++arm) {  // enough children to grow the child list a few times
            engine::SceneObject& part = world.CreateObject("arm", &root);
            part.AddComponent<HookRecorder>();
            // Writes the last element, so storage that is too short has a chance to show.
            part.AddComponent<LargeComponent>().samples.back() = 1.0f;
            auto& aligned = part.AddComponent<AlignedComponent>();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&aligned) % 64, 0u);
        }
        return engine::Ref<engine::SceneObject>(root);
    };
    const engine::BlockPool& pool = engine::BlockPool::Shared();
    // A first round outside the measurements lets the pool grow to what one turret needs. The
    // counts below are taken after it, and later rounds must come back to them.
    world.Destroy(*build());
    world.Tick(0.1f);
    const std::size_t liveBlocks = pool.LiveBlocks();
    const std::size_t chunks = pool.ChunkCount();

    std::vector<engine::Ref<engine::SceneObject>> destroyed;
    for (int round = 0; round < 20; ++round) {
        engine::Ref<engine::SceneObject> made = build();
        EXPECT_GT(pool.LiveBlocks(), liveBlocks);
        // Handles from the earlier rounds are tested while new objects may occupy their old
        // storage; one that matched by place alone would read as present.
        for (const auto& old : destroyed) {
            EXPECT_FALSE(old) << "round " << round;
        }
        EXPECT_EQ(made->Children().size(), 6u);
        world.Destroy(*made);
        world.Tick(0.1f);
        destroyed.push_back(made);
        EXPECT_EQ(pool.LiveBlocks(), liveBlocks) << "round " << round << " left blocks behind";
    }
    // Twenty rounds without a new chunk show that freed blocks are used again; comparing live
    // blocks alone would miss a pool that grows while it frees.
    EXPECT_EQ(pool.ChunkCount(), chunks);
}

}  // namespace
