// The contract the game's triggers rely on: each pair enters once and exits once, removal
// and disabling end contacts at the next step, a pooled collider comes back clean, ray casts
// take the nearest hit on the asked layers, and scale reaches the shapes.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using engine::ColliderDesc;
using engine::ColliderId;
using engine::ColliderPose;
using engine::ColliderShape;
using engine::ContactPair;
using engine::LayerMask;
using engine::PhysicsWorld;

ColliderDesc Box(glm::vec3 size, bool trigger = true, std::uint64_t user = 0, int layer = 0)
{
    ColliderDesc desc;
    desc.Shape = ColliderShape::Box;
    desc.Size = size;
    desc.IsTrigger = trigger;
    desc.UserId = user;
    desc.Layer = layer;
    return desc;
}

ColliderDesc Sphere(float radius, bool trigger = true, std::uint64_t user = 0, int layer = 0)
{
    ColliderDesc desc;
    desc.Shape = ColliderShape::Sphere;
    desc.Radius = radius;
    desc.IsTrigger = trigger;
    desc.UserId = user;
    desc.Layer = layer;
    return desc;
}

ColliderPose At(glm::vec3 position, glm::vec3 euler = {}, glm::vec3 scale = glm::vec3(1.0f))
{
    return {position, engine::EulerToQuat(euler), scale};
}

// Counts per step how often a pair entered and exited, for tests that move things around.
struct ContactLog {
    int Enters = 0;
    int Exits = 0;

    void Record(const PhysicsWorld& world)
    {
        Enters += static_cast<int>(world.Entered().size());
        Exits += static_cast<int>(world.Exited().size());
    }
};

// --- enter and exit ----------------------------------------------------------------------

struct PassCase {
    const char* Name;
    ColliderDesc Mover;
    ColliderDesc Still;
    glm::vec3 StillEuler;
    float FirstTouchX;  // the mover's x when it first overlaps the still one (moving +x)
};

class PhysicsWorldPass : public ::testing::TestWithParam<PassCase> {};

// A mover crosses a still collider in small steps: exactly one enter, when they first
// overlap, and one exit, when they part; nothing in between.
TEST_P(PhysicsWorldPass, EntersOnceAndExitsOnce)
{
    const PassCase& c = GetParam();
    PhysicsWorld world;
    const ColliderId still = world.Add(c.Still, At({0, 0, 0}, c.StillEuler));
    const ColliderId mover = world.Add(c.Mover, At({-4, 0, 0}));
    int enters = 0;
    int exits = 0;
    float enterX = 0.0f;
    for (float x = -4.0f; x <= 4.0f; x += 0.05f) {
        world.SetPose(mover, At({x, 0, 0}));
        world.Step();
        for (const ContactPair& pair : world.Entered()) {
            ++enters;
            enterX = x;
            EXPECT_EQ(pair.A, still);  // the lower handle comes first
            EXPECT_EQ(pair.B, mover);
        }
        exits += static_cast<int>(world.Exited().size());
        EXPECT_LE(world.Touching().size(), 1u);
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_NEAR(enterX, c.FirstTouchX, 0.051f);
}

INSTANTIATE_TEST_SUITE_P(
    ShapePairs, PhysicsWorldPass,
    ::testing::Values(PassCase{"SphereThroughSphere", Sphere(0.5f), Sphere(1.0f, false), {}, -1.5f},
                      PassCase{"SphereThroughBox", Sphere(0.25f), Box({2, 2, 2}, false), {}, -1.25f},
                      PassCase{"BoxThroughBox", Box({1, 1, 1}), Box({2, 2, 2}, true), {}, -1.5f},
                      // Turned 45 degrees about y, the 2-wide box reaches out to sqrt(2); against a
                      // sphere its edge is rounded by Bullet's 0.04 margin (0.96 sqrt(2) + 0.04).
                      PassCase{"SphereThroughTurnedBox", Sphere(0.25f), Box({2, 2, 2}, false), {0, 45, 0}, -1.648f},
                      PassCase{"BoxThroughTurnedBox", Box({0.5f, 0.5f, 0.5f}), Box({2, 2, 2}, false), {0, 45, 0},
                               -1.664f}),
    [](const ::testing::TestParamInfo<PassCase>& p) { return p.param.Name; });

// Triggers placed face to face touch; a hundredth apart they do not.
TEST(PhysicsWorld, ShapesThatJustTouchEnterAndOnesJustApartDoNot)
{
    const ColliderDesc unitBox = Box({1, 1, 1});
    const ColliderDesc unitSphere = Sphere(0.5f);
    const struct {
        ColliderDesc A;
        ColliderDesc B;
    } pairs[] = {{unitBox, unitBox}, {unitSphere, unitSphere}, {unitSphere, unitBox}, {unitBox, unitSphere}};
    for (const auto& pair : pairs) {
        for (const float gap : {0.0f, 0.01f}) {
            PhysicsWorld world;
            world.Add(pair.A, At({0, 0, 0}));
            world.Add(pair.B, At({1.0f + gap, 0, 0}));
            world.Step();
            EXPECT_EQ(world.Touching().size(), gap == 0.0f ? 1u : 0u)
                << "shapes " << static_cast<int>(pair.A.Shape) << "/" << static_cast<int>(pair.B.Shape) << ", gap " << gap;
        }
    }
}

TEST(PhysicsWorld, TwoSolidCollidersReportNothingButATriggerWithASolidOneDoes)
{
    PhysicsWorld world;
    world.Add(Box({1, 1, 1}, false), At({0, 0, 0}));
    world.Add(Sphere(0.5f, false), At({0.5f, 0, 0}));
    world.Step();
    EXPECT_TRUE(world.Touching().empty());

    world.Add(Sphere(0.5f, true), At({-0.5f, 0, 0}));
    world.Step();
    EXPECT_EQ(world.Entered().size(), 2u);  // the trigger with each solid collider
}

TEST(PhysicsWorld, ContactsCarryBothUserIds)
{
    PhysicsWorld world;
    world.Add(Box({1, 1, 1}, true, 11), At({0, 0, 0}));
    world.Add(Sphere(0.5f, true, 22), At({0.5f, 0, 0}));
    world.Step();
    ASSERT_EQ(world.Entered().size(), 1u);
    EXPECT_EQ(world.Entered()[0].UserA, 11u);
    EXPECT_EQ(world.Entered()[0].UserB, 22u);
}

TEST(PhysicsWorld, ManyBulletsThroughOneGateEachEnterOnce)
{
    PhysicsWorld world;
    const ColliderId gate = world.Add(Box({3, 2, 0.5f}, true), At({0, 0, 5}));
    std::vector<ColliderId> bullets;
    for (int i = 0; i < 5; ++i) {
        bullets.push_back(world.Add(Sphere(0.1f), At({-1.0f + 0.5f * static_cast<float>(i), 0, 0})));
    }
    ContactLog log;
    for (int frame = 0; frame < 100; ++frame) {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            world.SetPose(bullets[i], At({-1.0f + 0.5f * static_cast<float>(i), 0, 0.1f * static_cast<float>(frame)}));
        }
        world.Step();
        for (const ContactPair& pair : world.Entered()) {
            EXPECT_EQ(pair.A, gate);
        }
        log.Record(world);
    }
    EXPECT_EQ(log.Enters, 5);
    EXPECT_EQ(log.Exits, 5);
}

// Bullet's answer against an exact overlap test, over a random flight of spheres among
// turned boxes. Pairs within a hair of touching are left out: box edges are rounded by
// Bullet's margin.
// Gates laid out in order along the track, as a level builds them, with a second stretch
// added while bullets fly: every gate is met exactly once by each bullet passing it.
TEST(PhysicsWorld, BulletsAlongALongRowOfGatesMeetEachGateOnce)
{
    constexpr int k_Gates = 300;
    constexpr float k_Spacing = 2.0f;
    PhysicsWorld world;
    const auto addGates = [&world](int first, int count) {
        for (int i = first; i < first + count; ++i) {
            world.Add(Box({1, 1, 0.5f}, true), At({0, 0, k_Spacing * static_cast<float>(i)}));
        }
    };
    addGates(0, k_Gates / 2);
    std::vector<ColliderId> bullets;
    for (int lane = 0; lane < 3; ++lane) {
        bullets.push_back(world.Add(Sphere(0.15f, true), At({-0.4f + 0.4f * static_cast<float>(lane), 0, -2.0f})));
    }
    ContactLog log;
    const float end = k_Spacing * static_cast<float>(k_Gates) + 1.0f;
    int step = 0;
    for (float z = -2.0f; z < end; z += 0.25f, ++step) {
        if (step == 40) {
            addGates(k_Gates / 2, k_Gates / 2);  // ahead of the bullets
        }
        for (std::size_t b = 0; b < bullets.size(); ++b) {
            world.SetPose(bullets[b], At({-0.4f + 0.4f * static_cast<float>(b), 0, z}));
        }
        world.Step();
        log.Record(world);
        // Bullets never touch each other, and a bullet touches at most one gate at a time.
        ASSERT_LE(world.Touching().size(), bullets.size()) << "at z " << z;
    }
    EXPECT_EQ(log.Enters, 3 * k_Gates);
    EXPECT_EQ(log.Exits, 3 * k_Gates);
}

TEST(PhysicsWorld, TouchingPairsMatchAnExactOverlapTest)
{
    constexpr float k_Band = 0.05f;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    struct Body {
        ColliderId Id;
        ColliderDesc Desc;
        ColliderPose Pose;
        glm::vec3 Velocity{0.0f};
    };
    PhysicsWorld world;
    std::vector<Body> bodies;
    for (int i = 0; i < 12; ++i) {
        Body box{{}, Box({1.0f + unit(random) * 0.5f, 1.0f, 0.5f + unit(random) * 0.3f}), At({unit(random) * 4, 0, unit(random) * 4}, {0, 180.0f * unit(random), 0})};
        bodies.push_back(box);
    }
    for (int i = 0; i < 30; ++i) {
        Body sphere{{}, Sphere(0.2f + 0.15f * (unit(random) + 1.0f)), At({unit(random) * 4, 0, unit(random) * 4})};
        sphere.Velocity = {unit(random) * 0.1f, 0, unit(random) * 0.1f};
        bodies.push_back(sphere);
    }
    for (Body& body : bodies) {
        body.Id = world.Add(body.Desc, body.Pose);
    }
    // Signed distance between two shapes (negative when they overlap); boxes never pair here.
    const auto distance = [](const Body& a, const Body& b) {
        if (a.Desc.Shape == ColliderShape::Sphere && b.Desc.Shape == ColliderShape::Sphere) {
            return glm::length(a.Pose.Position - b.Pose.Position) - a.Desc.Radius - b.Desc.Radius;
        }
        const Body& box = a.Desc.Shape == ColliderShape::Box ? a : b;
        const Body& ball = a.Desc.Shape == ColliderShape::Box ? b : a;
        const glm::vec3 local = glm::inverse(box.Pose.Rotation) * (ball.Pose.Position - box.Pose.Position);
        const glm::vec3 half = box.Desc.Size * 0.5f;
        const glm::vec3 outside = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
        const float inside = std::min(std::max({std::abs(local.x) - half.x, std::abs(local.y) - half.y,
                                                 std::abs(local.z) - half.z}), 0.0f);
        return glm::length(outside) + inside - ball.Desc.Radius;
    };
    int checked = 0;
    for (int step = 0; step < 200; ++step) {
        for (Body& body : bodies) {
            if (body.Velocity != glm::vec3(0.0f)) {
                body.Pose.Position += body.Velocity;
                if (std::abs(body.Pose.Position.x) > 5 || std::abs(body.Pose.Position.z) > 5) {
                    body.Velocity = -body.Velocity;
                }
                world.SetPose(body.Id, body.Pose);
            }
        }
        world.Step();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                if (bodies[i].Desc.Shape == ColliderShape::Box && bodies[j].Desc.Shape == ColliderShape::Box) {
                    continue;
                }
                const float d = distance(bodies[i], bodies[j]);
                if (std::abs(d) < k_Band) {
                    continue;
                }
                const ContactPair pair{bodies[i].Id, bodies[j].Id};
                const bool touching = std::find(world.Touching().begin(), world.Touching().end(), pair) !=
                                      world.Touching().end();
                EXPECT_EQ(touching, d < 0.0f) << "step " << step << ", bodies " << i << " and " << j << ", distance " << d;
                checked += d < 0.0f ? 1 : 0;
            }
        }
    }
    EXPECT_GT(checked, 200) << "the flight should produce plenty of overlaps";
}

// --- removal, disabling, pooling -------------------------------------------------------------

class PhysicsWorldContact : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Gate = m_World.Add(Box({2, 2, 2}, true, 1), At({0, 0, 0}));
        m_Bullet = m_World.Add(Sphere(0.5f, true, 2), At({0, 0, 0}));
        m_World.Step();
        ASSERT_EQ(m_World.Entered().size(), 1u);
    }

    PhysicsWorld m_World;
    ColliderId m_Gate;
    ColliderId m_Bullet;
};

TEST_F(PhysicsWorldContact, RemovingAColliderReportsItsExitAtTheNextStep)
{
    m_World.Remove(m_Bullet);
    EXPECT_FALSE(m_World.Contains(m_Bullet));
    EXPECT_TRUE(m_World.Exited().empty());  // nothing until the next step
    m_World.Step();
    ASSERT_EQ(m_World.Exited().size(), 1u);
    EXPECT_EQ(m_World.Exited()[0].B, m_Bullet);
    EXPECT_EQ(m_World.Exited()[0].UserB, 2u);  // still known after the collider is gone
    m_World.Step();
    EXPECT_TRUE(m_World.Exited().empty());
    EXPECT_TRUE(m_World.Touching().empty());
}

TEST_F(PhysicsWorldContact, DisablingExitsAndEnablingInPlaceEntersAgain)
{
    m_World.SetEnabled(m_Gate, false);
    m_World.Step();
    EXPECT_EQ(m_World.Exited().size(), 1u);
    m_World.Step();
    EXPECT_TRUE(m_World.Touching().empty());

    // Neither collider moved while the gate was off; the pair must still be found again.
    m_World.SetEnabled(m_Gate, true);
    m_World.Step();
    EXPECT_EQ(m_World.Entered().size(), 1u);
    EXPECT_TRUE(m_World.Exited().empty());
}

// The bullet arrives while the gate is off, and both then stand still for many steps: when the
// gate comes back on, the pair the filter refused meanwhile must be found.
TEST_F(PhysicsWorldContact, EnablingFindsANeighbourThatArrivedWhileItWasOff)
{
    const ColliderId late = m_World.Add(Sphere(0.5f, true, 3), At({5, 0, 0}));
    m_World.SetEnabled(m_Gate, false);
    m_World.SetPose(late, At({0, 0, 1.2f}));  // in the gate, clear of the other bullet
    for (int i = 0; i < 10; ++i) {
        m_World.Step();
    }
    ASSERT_TRUE(m_World.Touching().empty());

    m_World.SetEnabled(m_Gate, true);
    m_World.Step();
    ASSERT_EQ(m_World.Entered().size(), 2u) << "both the old and the late bullet touch the gate again";
    EXPECT_EQ(m_World.Entered()[1].B, late);
}

TEST_F(PhysicsWorldContact, DisableAndEnableWithinOneFrameReportsNothing)
{
    m_World.SetEnabled(m_Bullet, false);
    m_World.SetEnabled(m_Bullet, true);
    m_World.Step();
    EXPECT_TRUE(m_World.Entered().empty());
    EXPECT_TRUE(m_World.Exited().empty());
    EXPECT_EQ(m_World.Touching().size(), 1u);
}

// A bullet released to its pool and spawned again takes the same slot: the old contact
// must end and the new bullet must start from nothing.
TEST_F(PhysicsWorldContact, PooledColliderComesBackWithNoStaleContacts)
{
    m_World.Remove(m_Bullet);
    const ColliderId respawned = m_World.Add(Sphere(0.5f, true, 3), At({0, 0, 10}));
    EXPECT_EQ(respawned.Index, m_Bullet.Index);  // the slot was reused
    EXPECT_NE(respawned, m_Bullet);
    EXPECT_FALSE(m_World.Contains(m_Bullet));
    m_World.Step();
    ASSERT_EQ(m_World.Exited().size(), 1u);
    EXPECT_EQ(m_World.Exited()[0].B, m_Bullet);
    EXPECT_TRUE(m_World.Entered().empty());
    EXPECT_TRUE(m_World.Touching().empty());

    // Released and spawned again inside the gate in the same frame: exit of the old one,
    // enter of the new one, never a silent carry-over.
    m_World.SetPose(respawned, At({0, 0, 0}));
    m_World.Step();
    const ColliderId again = m_World.Add(Sphere(0.5f, true, 4), At({0, 0, 0}));
    m_World.Remove(respawned);
    const ColliderId third = m_World.Add(Sphere(0.5f, true, 5), At({0, 0, 0}));
    m_World.Remove(again);
    m_World.Step();
    ASSERT_EQ(m_World.Exited().size(), 1u);
    EXPECT_EQ(m_World.Exited()[0].UserB, 3u);
    ASSERT_EQ(m_World.Entered().size(), 1u);
    EXPECT_EQ(m_World.Entered()[0].B, third);
    EXPECT_EQ(m_World.Entered()[0].UserB, 5u);
}

TEST_F(PhysicsWorldContact, ChurningBulletsReusesSlots)
{
    for (int frame = 0; frame < 50; ++frame) {
        std::vector<ColliderId> spawned;
        for (int i = 0; i < 10; ++i) {
            spawned.push_back(m_World.Add(Sphere(0.2f), At({0, 0, 0.1f * static_cast<float>(i)})));
        }
        m_World.Step();
        for (ColliderId id : spawned) {
            m_World.Remove(id);
        }
    }
    EXPECT_EQ(m_World.SlotCount(), 12u);
    EXPECT_EQ(m_World.ColliderCount(), 2u);
}

TEST_F(PhysicsWorldContact, StaleHandlesAreRefusedWithAWarning)
{
    engine::LogCapture log;
    m_World.Remove(m_Bullet);
    m_World.Remove(m_Bullet);
    m_World.SetPose(m_Bullet, At({5, 0, 0}));
    m_World.SetEnabled(ColliderId{}, false);
    EXPECT_EQ(log.Count("is not in this world"), 3);
    EXPECT_EQ(m_World.ColliderCount(), 1u);
    EXPECT_EQ(m_World.FindDesc(m_Bullet), nullptr);
}

TEST_F(PhysicsWorldContact, ChangingTheShapeKeepsContactsRight)
{
    ColliderDesc far = Sphere(0.5f, true, 2);
    far.Center = {10, 0, 0};  // same pose, shape moved off the gate
    m_World.SetDesc(m_Bullet, far);
    m_World.Step();
    EXPECT_EQ(m_World.Exited().size(), 1u);

    m_World.SetDesc(m_Bullet, Box({1, 1, 1}, true, 2));  // a box back on the gate
    m_World.Step();
    EXPECT_EQ(m_World.Entered().size(), 1u);
    m_World.SetPose(m_Bullet, At({1.6f, 0, 0}));  // box reaches 1.1, gate 1.0
    m_World.Step();
    EXPECT_EQ(m_World.Exited().size(), 1u);
}

TEST_F(PhysicsWorldContact, TurningTheTriggerFlagOffEndsTheContact)
{
    m_World.SetDesc(m_Gate, Box({2, 2, 2}, false, 1));
    m_World.SetDesc(m_Bullet, Sphere(0.5f, false, 2));
    m_World.Step();
    EXPECT_EQ(m_World.Exited().size(), 1u);
    m_World.SetDesc(m_Bullet, Sphere(0.5f, true, 2));
    m_World.Step();
    EXPECT_EQ(m_World.Entered().size(), 1u);
}

TEST(PhysicsWorld, APoseThatIsNotFiniteIsRefusedAndTheColliderKeepsWorking)
{
    engine::LogCapture log;
    PhysicsWorld world;
    world.Add(Box({1, 1, 1}), At({0, 0, 0}));
    const ColliderId bullet = world.Add(Sphere(0.2f), At({5, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    world.SetPose(bullet, At({nan, 0, 0}));
    world.SetPose(bullet, {{0, 0, 0}, glm::quat(0, 0, 0, 0), glm::vec3(1.0f)});
    world.SetPose(bullet, At({0, 0, 0}, {}, {std::numeric_limits<float>::infinity(), 1, 1}));
    EXPECT_EQ(log.Count("got a pose that is not finite"), 3);
    world.Step();
    EXPECT_TRUE(world.Touching().empty()) << "it stayed where it was";
    world.SetPose(bullet, At({0, 0, 0}));
    world.Step();
    EXPECT_EQ(world.Entered().size(), 1u);
}

// --- long tracks and far places -------------------------------------------------------------

// A belt down the track covers hundreds of cells: a bullet riding along it, over every cell
// border, stays in one contact; the belt switched off and on mid-contact exits and enters once.
TEST(PhysicsWorld, ABulletRidingALongBeltStaysInOneContact)
{
    PhysicsWorld world;
    const ColliderId belt = world.Add(Box({2, 0.5f, 300}), At({0, 0, 150}));
    const ColliderId bullet = world.Add(Sphere(0.3f), At({0, 0.5f, -5}));
    ContactLog log;
    for (float z = -5.0f; z < 305.0f; z += 0.3f) {
        world.SetPose(bullet, At({0.1f * std::sin(z), 0.5f, z}));
        world.Step();
        log.Record(world);
        const bool onBelt = z + 0.3f >= 0.0f && z - 0.3f <= 300.0f;
        if (std::abs(z) > 0.31f && std::abs(z - 300.0f) > 0.31f) {
            ASSERT_EQ(world.Touching().size(), onBelt ? 1u : 0u) << "at z " << z;
        }
        if (std::abs(z - 150.0f) < 0.15f) {
            world.SetEnabled(belt, false);
            world.Step();
            EXPECT_EQ(world.Exited().size(), 1u);
            world.SetEnabled(belt, true);
            world.Step();
            EXPECT_EQ(world.Entered().size(), 1u);
            log.Record(world);
        }
    }
    EXPECT_EQ(log.Enters, 2);
    EXPECT_EQ(log.Exits, 1) << "the exit when switched off is counted apart";
}

// A gate spawned over a crowd of bullets, then released while they are in it.
TEST(PhysicsWorld, ALargeGateReleasedMidContactEndsAllItsPairs)
{
    PhysicsWorld world;
    for (int i = 0; i < 40; ++i) {
        world.Add(Sphere(0.2f), At({-3.5f + 0.18f * static_cast<float>(i), 0, 0.5f * static_cast<float>(i % 7)}));
    }
    const ColliderId gate = world.Add(Box({10, 10, 10}), At({0, 0, 0}));
    world.Step();
    const std::size_t touching = world.Touching().size();
    std::size_t withGate = 0;
    for (const ContactPair& pair : world.Touching()) {
        withGate += pair.B == gate ? 1u : 0u;
    }
    ASSERT_EQ(withGate, 40u);
    world.Remove(gate);
    world.Step();
    EXPECT_EQ(world.Exited().size(), 40u);
    for (const ContactPair& pair : world.Exited()) {
        EXPECT_EQ(pair.B, gate);
    }
    EXPECT_EQ(world.Touching().size(), touching - 40u) << "the bullets still touch each other";
}

struct FarCase {
    const char* Name;
    glm::vec3 Offset;
    float RayTolerance;  // Bullet's ray test rounds coarser where a float has few digits left
};

class PhysicsWorldFar : public ::testing::TestWithParam<FarCase> {};

// Far down a long track (or farther than any track) a bullet still enters and leaves a gate
// once, and a ray still finds the gate, at the distance it would near the origin.
TEST_P(PhysicsWorldFar, ContactsAndRaysWorkFarFromTheOrigin)
{
    const glm::vec3 offset = GetParam().Offset;
    PhysicsWorld world;
    const ColliderId gate = world.Add(Box({4, 4, 4}), At(offset));
    const ColliderId bullet = world.Add(Sphere(1.0f), At(offset + glm::vec3(-8, 0, 0)));
    ContactLog log;
    float enterX = 0.0f;
    for (float x = -8.0f; x <= 8.0f; x += 0.5f) {
        world.SetPose(bullet, At(offset + glm::vec3(x, 0, 0)));
        world.Step();
        if (!world.Entered().empty()) {
            enterX = x;
        }
        log.Record(world);
    }
    EXPECT_EQ(log.Enters, 1);
    EXPECT_EQ(log.Exits, 1);
    EXPECT_EQ(enterX, -3.0f);

    const auto hit = world.RayCast(offset + glm::vec3(0, 0, -20), {0, 0, 1}, 40.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, gate);
    EXPECT_NEAR(hit->Distance, 18.0f, GetParam().RayTolerance);
}

INSTANTIATE_TEST_SUITE_P(Places, PhysicsWorldFar,
                         ::testing::Values(FarCase{"NearTheOrigin", {0, 0, 0}, 1e-3f},
                                           FarCase{"DownALongTrack", {2.0f, 0.5f, 20000.0f}, 0.01f},
                                           FarCase{"BehindTheStart", {-10000.0f, -50.0f, -90000.0f}, 0.05f},
                                           FarCase{"BeyondAnyTrack", {0.0f, 0.0f, 4.0e6f}, 1.0f}),
                         [](const ::testing::TestParamInfo<FarCase>& p) { return p.param.Name; });

// Rays that cross many empty cells before they meet anything, and one far longer than the
// world is wide, find the nearest collider as a short one does.
TEST(PhysicsWorld, LongRaysFindTheNearestColliderFarAway)
{
    PhysicsWorld world;
    world.Add(Box({1, 1, 1}, false, 1), At({0, 0, 400}));
    world.Add(Box({1, 1, 1}, false, 2), At({0, 0, 250}));
    world.Add(Sphere(2.0f, true, 3), At({30, 10, 40000}));
    const struct {
        glm::vec3 Origin;
        glm::vec3 Direction;
        float MaxDistance;
        std::uint64_t User;
        float Distance;
    } rays[] = {
        {{0, 0, 0}, {0, 0, 1}, 1000.0f, 2, 249.5f},
        {{0, 0, 1000}, {0, 0, -1}, 1000.0f, 1, 599.5f},
        {{0, 0, 0}, {30, 10, 40000}, 1.0e6f, 2, 249.5f},  // grazes the near box on its way
        {{30, 10, 0}, {0, 0, 1}, 1.0e6f, 3, 39998.0f},
    };
    for (const auto& ray : rays) {
        const auto hit = world.RayCast(ray.Origin, ray.Direction, ray.MaxDistance);
        ASSERT_TRUE(hit.has_value()) << "user " << ray.User;
        EXPECT_EQ(hit->UserId, ray.User);
        EXPECT_NEAR(hit->Distance, ray.Distance, 0.05f) << "user " << ray.User;
    }
}

// --- scale -------------------------------------------------------------------------------------

struct ScaleCase {
    const char* Name;
    ColliderDesc Desc;
    ColliderPose Pose;
    glm::vec3 RayOrigin;
    glm::vec3 RayDirection;
    float HitDistance;
};

class PhysicsWorldScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PhysicsWorldScale, ShapesFollowThePoseScale)
{
    const ScaleCase& c = GetParam();
    PhysicsWorld world;
    world.Add(c.Desc, c.Pose);
    const auto hit = world.RayCast(c.RayOrigin, c.RayDirection, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Distance, c.HitDistance, 1e-3f);
}

ColliderDesc OffsetBox()
{
    ColliderDesc desc = Box({1, 1, 1});
    desc.Center = {1, 0, 0};
    return desc;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsWorldScale,
    ::testing::Values(
        // A unit box stretched three times along x spans -1.5 to 1.5.
        ScaleCase{"BoxStretchedAlongX", Box({1, 1, 1}), At({}, {}, {3, 1, 1}), {-10, 0, 0}, {1, 0, 0}, 8.5f},
        ScaleCase{"BoxStretchedAlongXSeenFromY", Box({1, 1, 1}), At({}, {}, {3, 1, 1}), {0, 10, 0}, {0, -1, 0}, 9.5f},
        // Negative scale mirrors the box but does not turn it inside out.
        ScaleCase{"BoxMirrored", Box({1, 1, 1}), At({}, {}, {-2, 1, 1}), {-10, 0, 0}, {1, 0, 0}, 9.0f},
        // Scale stretches the box along its own axes: turned 90 degrees about y, x-stretch lies along z.
        ScaleCase{"TurnedBoxStretchesAlongItsOwnAxis", Box({1, 1, 1}), At({}, {0, 90, 0}, {4, 1, 1}), {0, 0, -10},
                  {0, 0, 1}, 8.0f},
        // A sphere takes the largest scale component.
        ScaleCase{"SphereTakesLargestScale", Sphere(0.5f), At({}, {}, {1, 4, 2}), {-10, 0, 0}, {1, 0, 0}, 8.0f},
        // The centre offset is scaled with the shape: centre at x = 2, half size 1.
        ScaleCase{"CentreOffsetScaled", OffsetBox(), At({}, {}, {2, 2, 2}), {-10, 0, 0}, {1, 0, 0}, 11.0f},
        // ... and turned with the pose: turned 90 degrees about y, +x of the box points to -z.
        ScaleCase{"CentreOffsetTurned", OffsetBox(), At({0, 0, 0}, {0, 90, 0}), {0, 0, -10}, {0, 0, 1}, 8.5f},
        // A box thinner than Bullet's default margin keeps its true size.
        ScaleCase{"ThinBoxKeepsItsSize", Box({1, 0.01f, 1}), At({}), {0, 10, 0}, {0, -1, 0}, 9.995f}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return p.param.Name; });

TEST(PhysicsWorld, ScalingUpAStillColliderMakesItTouch)
{
    PhysicsWorld world;
    const ColliderId gate = world.Add(Box({1, 1, 1}), At({0, 0, 0}));
    world.Add(Sphere(0.25f), At({1.0f, 0, 0}));
    world.Step();
    EXPECT_TRUE(world.Touching().empty());
    world.SetPose(gate, At({0, 0, 0}, {}, {2, 1, 1}));  // now reaches x = 1
    world.Step();
    EXPECT_EQ(world.Entered().size(), 1u);
}

// --- ray casts ---------------------------------------------------------------------------------

class PhysicsWorldRay : public ::testing::Test {
protected:
    static constexpr int k_ItemLayer = 9;
    static constexpr int k_PlatformLayer = 10;

    void SetUp() override
    {
        m_Near = m_World.Add(Box({1, 1, 1}, false, 1, k_PlatformLayer), At({0, 0, 5}));
        m_Far = m_World.Add(Box({1, 1, 1}, false, 2, k_ItemLayer), At({0, 0, 10}));
        m_Trigger = m_World.Add(Sphere(0.5f, true, 3, k_ItemLayer), At({0, 0, 20}));
    }

    PhysicsWorld m_World;
    ColliderId m_Near;
    ColliderId m_Far;
    ColliderId m_Trigger;
};

TEST_F(PhysicsWorldRay, TakesTheNearestHitWithPointNormalAndDistance)
{
    const auto hit = m_World.RayCast({0, 0, 0}, {0, 0, 2}, 100.0f);  // direction need not be unit
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, m_Near);
    EXPECT_EQ(hit->UserId, 1u);
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->Point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-3f);
}

TEST_F(PhysicsWorldRay, IgnoresLayersOutsideTheMask)
{
    const auto hit = m_World.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::OfLayer(k_ItemLayer));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, m_Far);
    EXPECT_FALSE(m_World.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::OfLayer(3)).has_value());
}

TEST_F(PhysicsWorldRay, StopsAtTheMaximumDistance)
{
    EXPECT_FALSE(m_World.RayCast({0, 0, 0}, {0, 0, 1}, 4.4f).has_value());
    EXPECT_TRUE(m_World.RayCast({0, 0, 0}, {0, 0, 1}, 4.6f).has_value());
}

TEST_F(PhysicsWorldRay, HitsTriggersButNotDisabledOrRemovedColliders)
{
    m_World.SetEnabled(m_Near, false);
    m_World.Remove(m_Far);
    const auto hit = m_World.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, m_Trigger);
    EXPECT_NEAR(hit->Distance, 19.5f, 1e-3f);
}

TEST_F(PhysicsWorldRay, SeesAColliderMovedSinceTheLastStep)
{
    m_World.SetPose(m_Near, At({0, 0, 2}));
    const auto hit = m_World.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Distance, 1.5f, 1e-3f);
}

TEST_F(PhysicsWorldRay, DoesNotHitAColliderAroundTheOrigin)
{
    const auto hit = m_World.RayCast({0, 0, 5}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, m_Far);
}

TEST_F(PhysicsWorldRay, RefusesAZeroDirectionOrDistance)
{
    engine::LogCapture log;
    EXPECT_FALSE(m_World.RayCast({0, 0, 0}, {0, 0, 0}, 100.0f).has_value());
    EXPECT_FALSE(m_World.RayCast({0, 0, 0}, {0, 0, 1}, 0.0f).has_value());
    EXPECT_EQ(log.Count("RayCast: needs a non-zero direction"), 2);
}

TEST(PhysicsWorld, ALayerOutOfRangeIsLoggedAndFallsBackToDefault)
{
    engine::LogCapture log;
    PhysicsWorld world;
    const ColliderId id = world.Add(Box({1, 1, 1}, false, 7, 40), At({0, 0, 5}));
    EXPECT_TRUE(log.Contains("layer 40 of collider 7"));
    EXPECT_EQ(world.FindDesc(id)->Layer, 0);
    EXPECT_TRUE(world.RayCast({0, 0, 0}, {0, 0, 1}, 10.0f, LayerMask::OfLayer(0)).has_value());
}

}  // namespace
