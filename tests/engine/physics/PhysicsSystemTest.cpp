// Trigger hooks on scene objects as the game meets them: bullets through gates, the runner
// on a belt, objects disabled, destroyed and taken from a pool, and ray casts by layer.
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_EQ(journal[2], "bullet.Enter(gate)") << "the gate came back into play after the bullet";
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

// --- the order of contacts ----------------------------------------------------------------------

// Three overlapping gates and two bullets fired through them together, in one world, so that
// each step sends several enters or exits at once. With `shuffledIds`, object ids and physics
// slots are handed out otherwise first (colliders made and destroyed before the level, the
// bullets' pool filled before the gates and its bullets only fired after them), as a level
// whose pools are filled at its build would have them. Returns every hook in the order sent.
Journal FireTwoBulletsThroughThreeGates(bool shuffledIds)
{
    Journal journal;
    engine::World world;
    const auto add = [&](const std::string& name, glm::vec3 position, bool gate) -> SceneObject& {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        if (gate) {
            object.AddComponent<BoxCollider>().SetSize({4, 2, 0.5f});  // solid: gates overlap silently
        } else {
            auto& sphere = object.AddComponent<SphereCollider>();
            sphere.SetRadius(0.2f);
            sphere.SetTrigger(true);
        }
        object.AddComponent<TriggerRecorder>(journal);
        return object;
    };
    std::vector<SceneObject*> bullets;
    if (shuffledIds) {
        std::vector<SceneObject*> leftovers;
        for (int i = 0; i < 7; ++i) {
            leftovers.push_back(&add("leftover", {0, 50.0f + 3.0f * static_cast<float>(i), 0}, true));
        }
        world.Tick(k_Dt);
        for (std::size_t i = 0; i < leftovers.size(); i += 2) {
            world.Destroy(*leftovers[i]);
        }
        world.Tick(k_Dt);
        for (std::size_t i = 1; i < leftovers.size(); i += 2) {
            world.Destroy(*leftovers[i]);
        }
        world.Tick(k_Dt);
        for (const char* name : {"b1", "b2"}) {
            bullets.push_back(&add(name, {0, 0, 0}, false));
            bullets.back()->SetActive(false);
        }
    }
    for (const char* name : {"g1", "g2", "g3"}) {
        add(name, {0, 0, 5}, true);
    }
    if (shuffledIds) {
        for (SceneObject* bullet : bullets) {
            bullet->SetActive(true);
        }
    } else {
        for (const char* name : {"b1", "b2"}) {
            bullets.push_back(&add(name, {0, 0, 0}, false));
        }
    }
    bullets[0]->GetTransform().SetLocalPosition({-1, 0, 0});
    bullets[1]->GetTransform().SetLocalPosition({1, 0, 0});
    for (int frame = 0; frame < 40; ++frame) {
        for (SceneObject* bullet : bullets) {
            bullet->GetTransform().SetLocalPosition(bullet->GetTransform().LocalPosition() + glm::vec3(0, 0, 0.25f));
        }
        world.Tick(k_Dt);
    }
    for (SceneObject* bullet : bullets) {
        world.Destroy(*bullet);
    }
    world.Tick(k_Dt);
    return journal;
}

// Contacts go in the order their colliders came into play, the one that came first hearing
// first: however ids and pooled slots were handed out, the same scene hears the same hooks in
// the same order.
TEST(PhysicsSystemOrderTest, TheSameSceneHearsItsContactsInTheSameOrderWhateverIdsItsObjectsGot)
{
    const Journal plain = FireTwoBulletsThroughThreeGates(false);
    const Journal shuffled = FireTwoBulletsThroughThreeGates(true);
    const Journal enters{"g1.Enter(b1)", "b1.Enter(g1)", "g1.Enter(b2)", "b2.Enter(g1)",
                         "g2.Enter(b1)", "b1.Enter(g2)", "g2.Enter(b2)", "b2.Enter(g2)",
                         "g3.Enter(b1)", "b1.Enter(g3)", "g3.Enter(b2)", "b2.Enter(g3)"};
    Journal expected = enters;
    for (const std::string& hook : enters) {
        expected.push_back(std::string(hook).replace(hook.find("Enter"), 5, "Exit"));
    }
    EXPECT_EQ(plain, expected);
    EXPECT_EQ(shuffled, expected);
}

// Everything the world is about to destroy leaves at that frame's step, whichever way it was
// asked for: the collider alone, its object, or the object's parent; each pair ends once.
TEST_F(PhysicsSystemTest, EveryWayOfDestroyingSendsTheExitsAtThatFramesStep)
{
    SceneObject& gate = Gate("gate", {0, 0, 0});
    SceneObject& loose = Bullet("loose", {0, 0, 0});
    SceneObject& held = Bullet("held", {0, 0, 0});
    SceneObject& carrier = world.CreateObject("carrier");
    held.SetParent(&carrier, true);
    SceneObject& whole = Bullet("whole", {0, 0, 0});
    world.Tick(k_Dt);
    ASSERT_EQ(Physics().EnteredPairCount(), 3u);
    journal.clear();

    Journal atStep;
    gate.GetComponent<TriggerRecorder>()->onUpdate = [&] {
        world.Destroy(*loose.GetComponent<SphereCollider>());
        world.Destroy(carrier);
        world.Destroy(whole);
        world.Destroy(*whole.GetComponent<SphereCollider>());  // and its collider too: one exit still
    };
    world.Tick(k_Dt);
    EXPECT_EQ(Physics().EnteredPairCount(), 0u);
    EXPECT_EQ(Physics().ColliderCount(), 1u);
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Journal{"gate.Exit(held)", "gate.Exit(loose)", "gate.Exit(whole)", "held.Exit(gate)",
                                "loose.Exit(gate)", "whole.Exit(gate)"}));
}

// --- the frame's sync ------------------------------------------------------------------------

// A collider reaches the physics where its object is, however its world pose changed and
// whoever read the pose first.
TEST_F(PhysicsSystemTest, EveryChangeOfTheWorldPoseReachesThePhysics)
{
    struct Case {
        const char* what;
        std::function<void(SceneObject& bullet, SceneObject& carrier)> move;
    };
    const std::vector<Case> cases{
        {"the object moved", [](SceneObject& b, SceneObject&) { b.GetTransform().SetLocalPosition({0, 0, 10}); }},
        {"its parent moved", [](SceneObject&, SceneObject& c) { c.GetTransform().SetLocalPosition({0, 0, 10}); }},
        {"its parent moved and its pose was read at once",
         [](SceneObject& b, SceneObject& c) {
             c.GetTransform().SetLocalPosition({0, 0, 10});
             EXPECT_EQ(b.GetTransform().Position().z, 10.0f);
         }},
        {"the object moved twice, read in between",
         [](SceneObject& b, SceneObject&) {
             b.GetTransform().SetLocalPosition({0, 0, 4});
             (void)b.GetTransform().Position();
             b.GetTransform().SetLocalPosition({0, 0, 10});
         }},
        {"it changed parent",
         [this](SceneObject& b, SceneObject&) {
             SceneObject& far = world.CreateObject("far");
             far.GetTransform().SetLocalPosition({0, 0, 10});
             b.SetParent(&far, false);
         }},
        {"its parent grew", [](SceneObject&, SceneObject& c) { c.GetTransform().SetLocalScale({1, 1, 60}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& gate = Gate("gate", {0, 0, 10});
        SceneObject& carrier = world.CreateObject("carrier");
        SceneObject& bullet = Bullet("bullet", {0, 0, 0});
        bullet.SetParent(&carrier, false);
        world.Tick(k_Dt);
        world.Tick(k_Dt);  // standing still for a frame
        ASSERT_TRUE(journal.empty());

        c.move(bullet, carrier);
        world.Tick(k_Dt);
        std::sort(journal.begin(), journal.end());  // the side with the lower handle comes first
        EXPECT_EQ(journal, (Journal{"bullet.Enter(gate)", "gate.Enter(bullet)"}));
        world.Destroy(gate);
        world.Destroy(bullet);
        world.Destroy(carrier);
        world.Tick(k_Dt);
        journal.clear();
    }
}

// Colliders standing still between frames lose nothing: a layer change alone still arrives,
// and a collider moved back where the physics last saw it stays there.
TEST_F(PhysicsSystemTest, ALayerChangeAloneReachesThePhysicsOfAStillCollider)
{
    SceneObject& item = world.CreateObject("item");
    item.AddComponent<BoxCollider>();
    world.Tick(k_Dt);
    world.Tick(k_Dt);
    const auto down = [&](int layer) {
        return Physics().RayCast({0, 10, 0}, {0, -1, 0}, 100.0f, engine::LayerMask::OfLayer(layer)).has_value();
    };
    item.SetLayer(5);
    world.Tick(k_Dt);
    EXPECT_TRUE(down(5));
    EXPECT_FALSE(down(0));

    MoveTo(item, {0, 0, 5});
    MoveTo(item, {0, 0, 0});
    world.Tick(k_Dt);
    EXPECT_TRUE(down(5));
}

// A level's many colliders destroyed at once leave empty places behind; those that come
// after take part as before, and the counts stay true.
TEST_F(PhysicsSystemTest, CollidersComingAfterManyWereDestroyedTakePartAsBefore)
{
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 300; ++i) {
        crowd.push_back(&Gate("crowd", {0, 0, 100.0f + 3.0f * static_cast<float>(i)}));
    }
    SceneObject& gate = Gate("gate", {0, 0, 0});
    world.Tick(k_Dt);
    for (int i = 0; i < 300; i += 2) {
        world.Destroy(*crowd[static_cast<std::size_t>(i)]);
    }
    world.Tick(k_Dt);
    EXPECT_EQ(Physics().ColliderCount(), 151u);
    for (int i = 1; i < 300; i += 2) {
        world.Destroy(*crowd[static_cast<std::size_t>(i)]);
    }
    world.Tick(k_Dt);
    world.Tick(k_Dt);
    EXPECT_EQ(Physics().ColliderCount(), 1u);

    SceneObject& bullet = Bullet("bullet", {0, 0, -5});
    EXPECT_EQ(Physics().ColliderCount(), 2u);
    Fly(bullet, {0, 0, 2.5f}, 2);
    std::sort(journal.begin(), journal.end());  // the bullet took a freed slot: it may come first
    EXPECT_EQ(journal, (Journal{"bullet.Enter(gate)", "gate.Enter(bullet)"}));
    world.Destroy(gate);
    world.Tick(k_Dt);
    EXPECT_EQ(journal.size(), 4u);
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
