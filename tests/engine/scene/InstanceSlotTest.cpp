// The registration of single instances: who holds the slot under each policy, and what
// counts as absent.
#include "engine/scene/InstanceSlot.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Has no behaviour of its own, so what happens to it comes from the slot and the world. Its type
// name is what the removal line begins with.
class Manager final : public engine::Component {};

// One step of a case: claim with a new manager on a new object, destroy the manager or the
// object of an earlier one, or end the frame.
struct Step {
    enum class Kind { Claim, DestroyObject, DestroyComponent, EndFrame } kind;
    // Counts claims, not steps, and is not read for Claim and EndFrame.
    int manager = 0;  // for the destroys: which earlier claim (0 = the first)
};

struct Case {
    const char* name;
    engine::InstancePolicy policy;
    std::vector<Step> steps;
    int holder;             // which claim holds the slot at the end; -1: none
    int removed;            // how many newcomers removed themselves
    bool newcomerSurvives;  // the last claimant's object still exists after a frame
};

using Kind = Step::Kind;
using engine::InstancePolicy;

// In the third case object 0 is marked but not yet gone when claim 1 comes. KeepFirst counts it as
// absent, so claim 1 holds the slot and nobody is removed. In the last case claim 1 has replaced
// claim 0 and is then destroyed; the slot does not fall back to claim 0, although that one still
// exists, hence -1.
const Case k_Cases[] = {
    {"first wins", InstancePolicy::KeepFirst, {{Kind::Claim}, {Kind::Claim}}, 0, 1, false},
    {"newest wins", InstancePolicy::NewestWins, {{Kind::Claim}, {Kind::Claim}}, 1, 0, true},
    {"object marked for destruction is absent", InstancePolicy::KeepFirst,
     {{Kind::Claim}, {Kind::DestroyObject, 0}, {Kind::Claim}}, 1, 0, true},
    {"component marked for destruction is absent", InstancePolicy::KeepFirst,
     {{Kind::Claim}, {Kind::DestroyComponent, 0}, {Kind::Claim}}, 1, 0, true},
    {"a set rebuilt in the same frame keeps the new one", InstancePolicy::KeepFirst,
     {{Kind::Claim}, {Kind::EndFrame}, {Kind::DestroyObject, 0}, {Kind::Claim}, {Kind::EndFrame}}, 1, 0, true},
    {"a destroyed holder leaves the slot empty", InstancePolicy::NewestWins,
     {{Kind::Claim}, {Kind::Claim}, {Kind::DestroyObject, 1}, {Kind::EndFrame}}, -1, 0, false},
};

TEST(InstanceSlot, PoliciesDecideWhoHoldsTheSlot)
{
    for (const Case& c : k_Cases) {
        SCOPED_TRACE(c.name);
        // Log, world and slot are made anew for each case, so no holder or logged line carries
        // over to the next.
        engine::LogCapture log;
        engine::World world;
        engine::InstanceSlot<Manager> slot(c.policy);
        // Refs and not plain pointers, because some of these objects are destroyed during the
        // steps and the checks below still ask about them.
        std::vector<engine::Ref<Manager>> claimed;
        std::vector<engine::Ref<engine::SceneObject>> objects;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Kind::Claim: {
                // Each manager gets an object of its own, so a newcomer that removes itself takes
                // no other claimant along.
                engine::SceneObject& object = world.CreateObject("manager " + std::to_string(claimed.size()));
                Manager& manager = object.AddComponent<Manager>();
                (void)slot.Claim(manager);
                claimed.emplace_back(manager);
                objects.emplace_back(object);
                break;
            }
            case Kind::DestroyObject:
                // Only asks for the destruction, which is carried out in a later Tick. A Claim
                // step right after this one therefore meets a holder that is marked but still
                // there.
                world.Destroy(*objects[step.manager]);
                break;
            case Kind::DestroyComponent:
                world.Destroy(*claimed[step.manager]);
                break;
            case Kind::EndFrame:
                world.Tick(1.0f / 60.0f);
                break;
            }
        }
        // The -1 has to be caught before it is used as an index.
        Manager* expected = c.holder < 0 ? nullptr : claimed[c.holder].Get();
        EXPECT_EQ(slot.Get(), expected);
        EXPECT_EQ(log.Count("is the instance already; the new"), c.removed) << "one line per newcomer removed";
        // One more frame carries out what was asked for. In "first wins" this is when the second
        // manager's object goes, so the Ref to it turns false.
        world.Tick(1.0f / 60.0f);
        EXPECT_EQ(static_cast<bool>(objects.back()), c.newcomerSurvives);
        EXPECT_EQ(slot.Get(), c.holder < 0 ? nullptr : claimed[c.holder].Get()) << "after the frame";
    }
}

TEST(InstanceSlot, TheRemovalLineNamesTheTypeAndBothObjects)
{
    engine::LogCapture log;
    engine::World world;
    engine::InstanceSlot<Manager> slot(engine::InstancePolicy::KeepFirst);
    Manager& first = world.CreateObject("Preloaded").AddComponent<Manager>();
    Manager& second = world.CreateObject("FromTheRunnerSet").AddComponent<Manager>();
    EXPECT_TRUE(slot.Claim(first));
    EXPECT_TRUE(slot.Claim(first)) << "claiming again as the holder is fine";
    // Claim tells the caller whether it holds the slot now; false means it was turned away.
    EXPECT_FALSE(slot.Claim(second));
    // The whole object is marked, not just the component. It lives on until the frame ends, so
    // using the second manager here is still valid.
    EXPECT_TRUE(second.GetObject().IsDestroyRequested());
    EXPECT_EQ(log.Count(R"(Manager: "Preloaded" is the instance already; the new "FromTheRunnerSet" removes itself)"), 1);
}

TEST(InstanceSlot, ReleaseEmptiesOnlyForItsHolder)
{
    engine::World world;
    engine::InstanceSlot<Manager> slot(engine::InstancePolicy::NewestWins);
    Manager& old = world.CreateObject("old").AddComponent<Manager>();
    Manager& current = world.CreateObject("current").AddComponent<Manager>();
    slot.Claim(old);
    // Under NewestWins this replaces the old manager without removing it, so the old one can still
    // call Release later.
    slot.Claim(current);
    slot.Release(old);  // the replaced store goes: the registration stays with the newer one
    EXPECT_EQ(slot.Get(), &current);
    slot.Release(current);
    EXPECT_EQ(slot.Get(), nullptr);
}

TEST(InstanceSlot, AnnouncedSceneObjectsFollowTheSameRules)
{
    engine::World world;
    engine::InstanceSlot<engine::SceneObject> target(engine::InstancePolicy::NewestWins);
    engine::SceneObject& loader = world.CreateObject("GunLoader");
    engine::SceneObject& rebuilt = world.CreateObject("GunLoader (rebuilt)");
    target.Claim(loader);
    target.Claim(rebuilt);
    EXPECT_EQ(target.Get(), &rebuilt);
    // No Tick follows, so the object still exists when the slot is asked. The slot goes by the
    // mark, and it does not return to the loader it held before.
    world.Destroy(rebuilt);
    EXPECT_EQ(target.Get(), nullptr) << "a target on its way out is not looked at";
}

}  // namespace
