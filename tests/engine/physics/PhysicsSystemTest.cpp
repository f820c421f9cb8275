// Trigger hooks on scene objects as the game meets them: bullets through gates, the runner
// on a belt, objects disabled, destroyed and taken from a pool, and ray casts by layer.
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::SceneObject;
using engine::SphereCollider;
using Journal = std::vector<std::string>;

constexpr float k_Dt = 1.0f / 60.0f;

// Writes "object.Enter(other)" / "object.Exit(other)" for every trigger hook it receives.
class TriggerRecorder : public engine::Component {
public:
    explicit TriggerRecorder(Journal& journal) : m_Journal(&journal) {}

    void OnTriggerEnter(Collider& other) override
    {
        Write("Enter", other);
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override { Write("Exit", other); }
    void Update() override
    {
        if (onUpdate) {
            onUpdate();
        }
    }

    std::function<void(Collider&)> onEnter;
    std::function<void()> onUpdate;

private:
    void Write(const char* hook, const Collider& other)
    {
        m_Journal->push_back(GetObject().Name() + "." + hook + "(" + other.GetObject().Name() + ")");
    }

    Journal* m_Journal;
};

class PhysicsSystemTest : public ::testing::Test {
protected:
    SceneObject& Gate(const std::string& name, glm::vec3 position, glm::vec3 size = {2, 2, 0.5f})
    {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        object.AddComponent<TriggerRecorder>(journal);
        return object;
    }

    SceneObject& Bullet(const std::string& name, glm::vec3 position, float radius = 0.2f)
    {
        SceneObject& object = world.CreateObject(name);
        object.SetTag("Bullet");
        object.GetTransform().SetLocalPosition(position);
        object.AddComponent<SphereCollider>().SetRadius(radius);
        object.AddComponent<TriggerRecorder>(journal);
        return object;
    }

    void MoveTo(SceneObject& object, glm::vec3 position) { object.GetTransform().SetLocalPosition(position); }

    // Ticks until `frames` have passed, moving `object` by `step` before each.
    void Fly(SceneObject& object, glm::vec3 step, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            MoveTo(object, object.GetTransform().LocalPosition() + step);
            world.Tick(k_Dt);
        }
    }

    engine::PhysicsSystem& Physics() { return engine::PhysicsSystem::Of(world); }

    // Before the world: tearing the world down still sends the last exits into them.
    Journal journal;
    Journal second;
    engine::World world;
};

// --- enter and exit --------------------------------------------------------------------------

TEST_F(PhysicsSystemTest, ABulletThroughAGateEntersOnceAndExitsOnceOnBothSides)
{
    Gate("gate", {0, 0, 5});
    SceneObject& bullet = Bullet("bullet", {0, 0, 0});
    Fly(bullet, {0, 0, 0.25f}, 40);
    EXPECT_EQ(journal, (Journal{"gate.Enter(bullet)", "bullet.Enter(gate)", "gate.Exit(bullet)", "bullet.Exit(gate)"}));
}

TEST_F(PhysicsSystemTest, EveryComponentOfBothObjectsHearsTheContactEnabledOrNot)
{
    SceneObject& gate = Gate("gate", {0, 0, 0});
    gate.AddComponent<TriggerRecorder>(second).SetEnabled(false);
    Bullet("bullet", {0, 0, 0});
    world.Tick(k_Dt);
    EXPECT_EQ(journal, (Journal{"gate.Enter(bullet)", "bullet.Enter(gate)"}));
    EXPECT_EQ(second, (Journal{"gate.Enter(bullet)"}));
}

TEST_F(PhysicsSystemTest, ContactsComeAfterUpdateInTheSameFrame)
{
    Gate("gate", {0, 0, 5});
    SceneObject& bullet = Bullet("bullet", {0, 0, 0});
    world.Tick(k_Dt);  // the recorders start
    bullet.GetComponent<TriggerRecorder>()->onUpdate = [&] { MoveTo(bullet, {0, 0, 5}); };
    world.Tick(k_Dt);
    EXPECT_EQ(journal, (Journal{"gate.Enter(bullet)", "bullet.Enter(gate)"}));
}

TEST_F(PhysicsSystemTest, TwoSolidCollidersSendNothing)
{
    SceneObject& wall = world.CreateObject("wall");
    wall.AddComponent<BoxCollider>();
    wall.AddComponent<TriggerRecorder>(journal);
    SceneObject& ball = world.CreateObject("ball");
    ball.AddComponent<SphereCollider>();
    world.Tick(k_Dt);
    EXPECT_TRUE(journal.empty());
}

// --- disable, destroy, pools -------------------------------------------------------------------

TEST_F(PhysicsSystemTest, DisablingTheColliderSendsTheExitAtOnceAndEnablingEntersAgain)
{
    SceneObject& gate = Gate("gate", {0, 0, 0});
    Bullet("bullet", {0, 0, 0});
    world.Tick(k_Dt);
    journal.clear();

    gate.GetComponent<BoxCollider>()->SetEnabled(false);  // an obstacle that died
    EXPECT_EQ(journal, (Journal{"gate.Exit(bullet)", "bullet.Exit(gate)"}));
    world.Tick(k_Dt);
    EXPECT_EQ(journal.size(), 2u) << "no second exit at the next step";

    gate.GetComponent<BoxCollider>()->SetEnabled(true);  // a bonus block reset in place
    world.Tick(k_Dt);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[2], "gate.Enter(bullet)");
}

TEST_F(PhysicsSystemTest, DeactivatingTheObjectSendsTheExit)
{
    Gate("gate", {0, 0, 0});
    SceneObject& bullet = Bullet("bullet", {0, 0, 0});
    world.Tick(k_Dt);
    journal.clear();
    bullet.SetActive(false);
    EXPECT_EQ(journal, (Journal{"gate.Exit(bullet)", "bullet.Exit(gate)"}));
}

TEST_F(PhysicsSystemTest, DestroyingInUpdateSendsTheExitAtThatFramesStep)
{
    SceneObject& belt = Gate("belt", {0, 0, 0});
    Bullet("runner", {0, 0, 0});
    world.Tick(k_Dt);
    journal.clear();

    world.Destroy(belt);
    world.Tick(k_Dt);
    // The belt is going, yet it still hears the runner leave (and so can reset the speed).
    EXPECT_EQ(journal, (Journal{"belt.Exit(runner)", "runner.Exit(belt)"}));
    world.Tick(k_Dt);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(Physics().ColliderCount(), 1u);
}

TEST_F(PhysicsSystemTest, DestroyingAfterTheStepSendsTheExitAtTheEndOfTheFrame)
{
    SceneObject& belt = Gate("belt", {0, 0, 0});
    SceneObject& runner = Bullet("runner", {0, 0, 0});
    bool enteredThisFrame = false;
    runner.GetComponent<TriggerRecorder>()->onEnter = [&](Collider&) {
        enteredThisFrame = true;
        world.Destroy(belt);  // e.g. a gate that destroys itself once passed
    };
    world.Tick(k_Dt);
    EXPECT_TRUE(enteredThisFrame);
    EXPECT_EQ(journal, (Journal{"belt.Enter(runner)", "runner.Enter(belt)", "belt.Exit(runner)", "runner.Exit(belt)"}));
}

TEST_F(PhysicsSystemTest, AnObjectAboutToBeDestroyedStartsNoContact)
{
    SceneObject& gate = Gate("gate", {0, 0, 5});
    Bullet("bullet", {0, 0, 5});
    world.Destroy(gate);
    world.Tick(k_Dt);
    EXPECT_TRUE(journal.empty());
}

// A gate releases a non-penetrating bullet on its first hit: the bullet does not hear that
// enter any more, the second gate it overlaps in the same step never hears of it, and only
// the first gate hears an exit, once its hook has returned.
TEST_F(PhysicsSystemTest, ABulletReleasedByItsFirstHitReachesNoSecondGate)
{
    SceneObject& first = Gate("first", {0, 0, 5}, {2, 2, 0.2f});
    Gate("second", {0, 0, 5.3f}, {2, 2, 0.2f});
    SceneObject& bullet = Bullet("bullet", {0, 0, 0});
    first.GetComponent<TriggerRecorder>()->onEnter = [&](Collider& other) {
        if (other.CompareTag("Bullet")) {
            other.GetObject().SetActive(false);  // back to its pool
            EXPECT_EQ(journal.back(), "first.Enter(bullet)") << "no exit while this hook still runs";
        }
    };
    MoveTo(bullet, {0, 0, 5.15f});
    world.Tick(k_Dt);
    world.Tick(k_Dt);
    EXPECT_EQ(journal, (Journal{"first.Enter(bullet)", "first.Exit(bullet)"}));
}

// A pooled bullet released inside a gate and fired again elsewhere starts clean.
TEST_F(PhysicsSystemTest, APooledObjectComesBackWithNoStaleContacts)
{
    Gate("gate", {0, 0, 0});
    SceneObject& bullet = Bullet("bullet", {0, 0, 0});
    world.Tick(k_Dt);
    bullet.SetActive(false);
    journal.clear();

    MoveTo(bullet, {0, 0, 20});
    bullet.SetActive(true);
    world.Tick(k_Dt);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Physics().EnteredPairCount(), 0u);

    MoveTo(bullet, {0, 0, 0});
    world.Tick(k_Dt);
    EXPECT_EQ(journal, (Journal{"gate.Enter(bullet)", "bullet.Enter(gate)"}));
}

TEST_F(PhysicsSystemTest, ReleasedAndFiredAgainInsideTheGateWithinOneFrameEntersAgain)
{
    Gate("gate", {0, 0, 0});
    SceneObject& bullet = Bullet("bullet", {0, 0, 0});
    world.Tick(k_Dt);
    bullet.SetActive(false);
    bullet.SetActive(true);
    world.Tick(k_Dt);
    EXPECT_EQ(journal, (Journal{"gate.Enter(bullet)", "bullet.Enter(gate)", "gate.Exit(bullet)", "bullet.Exit(gate)",
                                "gate.Enter(bullet)", "bullet.Enter(gate)"}));
}

// --- scale and shape changes ---------------------------------------------------------------------

TEST_F(PhysicsSystemTest, TheObjectsScaleAndItsParentsReachTheShape)
{
    SceneObject& track = world.CreateObject("track");
    SceneObject& gate = Gate("gate", {0, 0, 0}, {1, 1, 1});
    gate.SetParent(&track, false);
    Bullet("bullet", {1.5f, 0, 0}, 0.2f);
    world.Tick(k_Dt);
    EXPECT_TRUE(journal.empty());

    track.GetTransform().SetLocalScale({2, 1, 1});
    gate.GetTransform().SetLocalScale({1.5f, 1, 1});  // now 3 wide: reaches x = 1.5
    world.Tick(k_Dt);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PhysicsSystemTest, ChangingTheSizeOfARegisteredColliderTakesEffect)
{
    SceneObject& gate = Gate("gate", {0, 0, 0}, {1, 1, 1});
    Bullet("bullet", {2, 0, 0}, 0.2f);
    world.Tick(k_Dt);
    gate.GetComponent<BoxCollider>()->SetSize({4, 1, 1});
    world.Tick(k_Dt);
    EXPECT_EQ(journal.size(), 2u);
    gate.GetComponent<BoxCollider>()->SetTrigger(false);  // two solid colliders now
    world.Tick(k_Dt);
    EXPECT_EQ(journal.size(), 4u);
}

// --- ray casts ---------------------------------------------------------------------------------------

TEST_F(PhysicsSystemTest, RayCastsTakeTheObjectsLayer)
{
    constexpr int k_ItemLayer = 9;
    SceneObject& platform = world.CreateObject("platform");
    platform.AddComponent<BoxCollider>().SetSize({4, 0.2f, 4});
    SceneObject& item = world.CreateObject("item");
    item.SetLayer(k_ItemLayer);
    item.GetTransform().SetLocalPosition({0, 1, 0});
    item.AddComponent<BoxCollider>();
    world.Tick(k_Dt);

    const auto down = [&](engine::LayerMask mask) { return Physics().RayCast({0, 10, 0}, {0, -1, 0}, 100.0f, mask); };
    auto hit = down(engine::LayerMask::OfLayer(0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->Collider->GetObject(), &platform);
    EXPECT_NEAR(hit->Distance, 9.9f, 1e-3f);
    hit = down(engine::LayerMask::OfLayer(k_ItemLayer));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->Collider->GetObject(), &item);

    item.SetLayer(0);  // a change of layer reaches the physics at the next step
    world.Tick(k_Dt);
    EXPECT_FALSE(down(engine::LayerMask::OfLayer(k_ItemLayer)).has_value());
}

TEST_F(PhysicsSystemTest, RayCastsSeeTheLastStepUnlessSynced)
{
    SceneObject& item = world.CreateObject("item");
    item.AddComponent<BoxCollider>();
    world.Tick(k_Dt);
    MoveTo(item, {0, 0, 5});
    EXPECT_TRUE(Physics().RayCast({0, 10, 0}, {0, -1, 0}, 100.0f).has_value());
    Physics().SyncTransforms();
    EXPECT_FALSE(Physics().RayCast({0, 10, 0}, {0, -1, 0}, 100.0f).has_value());
}

TEST_F(PhysicsSystemTest, AHitReadsAsAbsentOnceItsObjectIsDestroyed)
{
    SceneObject& item = world.CreateObject("item");
    item.AddComponent<BoxCollider>();
    world.Tick(k_Dt);
    const auto hit = Physics().RayCast({0, 10, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    world.Destroy(item);
    world.Tick(k_Dt);
    EXPECT_EQ(hit->Collider.Get(), nullptr);
    EXPECT_FALSE(Physics().RayCast({0, 10, 0}, {0, -1, 0}, 100.0f).has_value());
}

// --- templates -----------------------------------------------------------------------------------------

TEST_F(PhysicsSystemTest, CollidersLoadFromTemplatesAndCloneWithTheirFields)
{
    engine::PhysicsSystem::RegisterComponents();
    const engine::Json node = engine::Json::parse(R"({
        "name": "Gate",
        "components": [
            { "type": "BoxCollider", "m_Center": [0, 1, 0], "m_Size": [3, 2, 0.5], "m_IsTrigger": true },
            { "type": "SphereCollider", "m_Radius": 0.75 }
        ]
    })");
    SceneObject& gate = engine::InstantiateNode(world, node, nullptr, "templates/level/Gate.json");
    SceneObject& copy = engine::Clone(world, gate);
    for (SceneObject* object : {&gate, &copy}) {
        const auto* box = object->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Center(), glm::vec3(0, 1, 0));
        EXPECT_EQ(box->Size(), glm::vec3(3, 2, 0.5f));
        EXPECT_TRUE(box->IsTrigger());
        EXPECT_FLOAT_EQ(object->GetComponent<SphereCollider>()->Radius(), 0.75f);
        EXPECT_FALSE(box->PhysicsId().IsNull());
    }
    EXPECT_NE(gate.GetComponent<BoxCollider>()->PhysicsId(), copy.GetComponent<BoxCollider>()->PhysicsId());
    EXPECT_EQ(Physics().ColliderCount(), 4u);
}

}  // namespace
