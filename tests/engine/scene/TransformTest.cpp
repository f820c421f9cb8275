#include "engine/scene/World.h"

#include <gtest/gtest.h>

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

    item.SetParent(&b, true);
    ExpectNear(item.GetTransform().Position(), {4, 4, 4});
    const glm::vec3 localUnderB = item.GetTransform().LocalPosition();
    item.SetParent(&a, false);
    ExpectNear(item.GetTransform().LocalPosition(), localUnderB);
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
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.Find("b"), &b);
    EXPECT_EQ(a.Find(""), &a);
    EXPECT_EQ(a.Find("nope"), nullptr);
}

}  // namespace
