/*
 * Checks that a transform's world pose agrees with the local poses above it however the tree is
 * changed. The tests set a pose or a parent on objects of a fresh world, then read world values
 * back through the cached poses; some also read before a change, so a cache that is not refreshed
 * shows up. The longest test repeats this at random against a matrix multiplied out from local
 * values. Others cover re-parenting, the refusal of cycles and unit-length rotations.
 */
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: translate, scale
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ChildWorldPoseComposesTheParents)
{
    engine::World world;
    engine::SceneObject& parent = world.CreateObject("parent");
    engine::SceneObject& child = world.CreateObject("child", &parent);
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0),
    // then moved by (10, 0, 0).
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});  // forward of a parent turned right is +x
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});

    parent.GetTransform().SetLocalPosition({0, 5, 0});  // the cached child pose must follow
    ExpectNear(child.GetTransform().Position(), {2, 5, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne)
{
    engine::World world;
    engine::SceneObject& a = world.CreateObject("a");
    engine::SceneObject& b = world.CreateObject("b");
    engine::SceneObject& item = world.CreateObject("item");
    a.GetTransform().SetLocalPosition({1, 2, 3});
    b.GetTransform().SetLocalPosition({-5, 0, 0});
    b.GetTransform().SetLocalEulerAngles({0, 0, 90});
    item.GetTransform().SetLocalPosition({4, 4, 4});

    // Passing true keeps the world pose: the item stays at (4, 4, 4), which is (9, 4, 4) away from
    // b, and its local position is worked out anew under the turned b.
    item.SetParent(&b, true);
    ExpectNear(item.GetTransform().Position(), {4, 4, 4});
    const glm::vec3 localUnderB = item.GetTransform().LocalPosition();
    item.SetParent(&a, false);
    ExpectNear(item.GetTransform().LocalPosition(), localUnderB);
    // The object a has neither rotation nor scale, so the world position is just its own plus the
    // local one.
    ExpectNear(item.GetTransform().Position(), glm::vec3(1, 2, 3) + localUnderB);
    item.SetParent(nullptr, true);
    EXPECT_EQ(item.Parent(), nullptr);
    EXPECT_EQ(item.GetScene(), &world.ActiveScene());
}

TEST(Transform, SetWorldPositionUnderARotatedParent)
{
    engine::World world;
    engine::SceneObject& parent = world.CreateObject("parent");
    engine::SceneObject& child = world.CreateObject("child", &parent);
    parent.GetTransform().SetLocalEulerAngles({28, -4.5f, 0});
    parent.GetTransform().SetLocalPosition({0, 3, -7});
    child.GetTransform().SetPosition({1, 1, 1});
    ExpectNear(child.GetTransform().Position(), {1, 1, 1});
    child.GetTransform().SetRotation(engine::EulerToQuat({0, 45, 0}));
    ExpectNear(child.GetTransform().Forward(), engine::EulerToQuat({0, 45, 0}) * engine::k_Forward);
}

TEST(Transform, ParentCannotBecomeItsOwnDescendant)
{
    engine::World world;
    engine::SceneObject& a = world.CreateObject("a");
    engine::SceneObject& b = world.CreateObject("b", &a);
    // b is already a child of a, so the call is refused and both links stay as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.Find("b"), &b);
    EXPECT_EQ(a.Find(""), &a);
    EXPECT_EQ(a.Find("nope"), nullptr);
}

// The world matrix of `t` worked out from the local poses alone, with nothing cached.
glm::mat4 FreshLocalToWorld(const engine::Transform& t)
{
    // Read from the right: scale first, then rotation, then translation, the order the cached
    // matrix must use too.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    return t.Parent() ? FreshLocalToWorld(*t.Parent()) * local : local;
}

TEST(Transform, CachedWorldPosesFollowEveryChangeInAnyOrderOfSettingAndReading)
{
    // A small tree (root, two arms, a hand on each, a finger on one) moved, read and
    // re-parented in a seeded random order; after every step each node's cached pose must
    // match one worked out afresh. Reading a node freshens it and its ancestors only, so
    // fresh parents over stale children and the reverse both come up.
    engine::World world;
    engine::SceneObject& root = world.CreateObject("root");
    engine::SceneObject& armA = world.CreateObject("armA", &root);
    engine::SceneObject& armB = world.CreateObject("armB", &root);
    engine::SceneObject& handA = world.CreateObject("handA", &armA);
    engine::SceneObject& handB = world.CreateObject("handB", &armB);
    engine::SceneObject& finger = world.CreateObject("finger", &handA);
    engine::SceneObject* nodes[] = {&root, &armA, &armB, &handA, &handB, &finger};

    // The fixed seed gives the same steps on each run, so a failing step number can be reproduced.
    std::mt19937 random(7);
    const auto pick = [&] { return nodes[random() % std::size(nodes)]; };
    // From -10 to 10 in steps of 0.01: a remainder of 0 gives -10, 2000 gives 10.
    const auto number = [&] { return static_cast<float>(random() % 2001) / 100.0f - 10.0f; };
    for (int step = 0; step < 400; ++step) {
        engine::Transform& t = pick()->GetTransform();
        switch (random() % 7) {
        case 0: t.SetLocalPosition({number(), number(), number()}); break;
        case 1: t.SetLocalEulerAngles({number() * 18, number() * 18, number() * 18}); break;
        // x and z stay between 0.5 and 1.5. A scale of zero would leave a parent matrix with no
        // inverse, which setting a world position below it needs.
        case 2: t.SetLocalScale({1.0f + number() / 20, 1.0f, 1.0f - number() / 20}); break;
        // The factor 2 hands in a quaternion of length 2, which the setter must bring back to unit
        // length.
        case 3: t.SetLocalRotation(engine::EulerToQuat({number() * 9, 0, number() * 9}) * 2.0f); break;
        case 4: t.SetPosition({number(), number(), number()}); break;
        case 5: (void)t.LocalToWorld(); break;
        default: {
            engine::SceneObject& mover = *pick();
            engine::SceneObject* parent = pick();
            // The root stays the root, and a move that would close a loop is skipped.
            if (&mover != &root && parent != &mover && !parent->IsDescendantOf(mover)) {
                mover.SetParent(parent, random() % 2 == 0);
            }
            break;
        }
        }
        for (engine::SceneObject* node : nodes) {
            const glm::mat4 cached = node->GetTransform().LocalToWorld();
            const glm::mat4 fresh = FreshLocalToWorld(node->GetTransform());
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    ASSERT_NEAR(cached[c][r], fresh[c][r], 1e-3f) << "step " << step << ", " << node->Name();
                }
            }
            // Each check is followed by a stop two times in three. The root comes first and is
            // read in every step; the nodes after it are reached ever more rarely.
            if (random() % 3 != 0) {
                break;  // leave the rest unread, so stale nodes stay stale into the next step
            }
        }
    }
}

TEST(Transform, RotationsAreStoredOfUnitLength)
{
    const glm::quat turn = engine::EulerToQuat({10, 20, 30});
    // The lengths are 1, 2, 0.25, barely over 1, and 5 (from 3 and 4).
    const glm::quat given[] = {turn, turn * 2.0f, turn * 0.25f, turn * 1.000001f, glm::quat(3, 0, 4, 0)};
    engine::World world;
    engine::Transform& t = world.CreateObject("item").GetTransform();
    for (const glm::quat& q : given) {
        t.SetLocalRotation(q);
        EXPECT_NEAR(glm::length(t.LocalRotation()), 1.0f, 1e-5f);
        // q and -q are the same rotation, so the sign of the dot product is dropped; 1 then means
        // the same orientation.
        EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), glm::normalize(q))), 1.0f, 1e-5f);
        t.SetLocalPose({}, q, glm::vec3(1));
        EXPECT_NEAR(glm::length(t.LocalRotation()), 1.0f, 1e-5f);
    }
}

}  // namespace
