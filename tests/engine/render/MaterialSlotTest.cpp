// A renderer's material: shared until it is written, then its own copy.
#include "engine/render/MaterialSlot.h"

#include <gtest/gtest.h>

namespace {

// Takes a slot through its three states, empty, shared and own, and reads each result back through
// Current(). Own() is the step that changes state: its first call detaches the slot from the
// shared material, later calls return the same object. SetShared() leads back again. The last test
// stands apart and checks only the UV arithmetic of a material.
TEST(MaterialSlot, SharedEditsShowUntilTheRendererTakesItsOwnCopy)
{
    auto shared = std::make_shared<engine::Material>();
    engine::MaterialSlot a(shared);
    engine::MaterialSlot b(shared);
    shared->Color = {1, 0, 0, 1};
    EXPECT_EQ(a.Current()->Color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(a.HasOwn());

    a.Own().Color = {0, 1, 0, 1};  // tint one block only
    EXPECT_EQ(a.Current()->Color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b.Current()->Color, glm::vec4(1, 0, 0, 1));
    EXPECT_NE(a.Current()->Id(), shared->Id()) << "the copy must batch apart from the shared material";

    shared->TextureScale = {2, 2};
    EXPECT_EQ(a.Current()->TextureScale, glm::vec2(1, 1)) << "the own copy no longer follows the shared one";
    EXPECT_EQ(&a.Own(), a.Current()) << "the copy is made once";
}

TEST(MaterialSlot, SetSharedDropsTheOwnCopy)
{
    engine::MaterialSlot slot(std::make_shared<engine::Material>());
    slot.Own().Color = {0, 0, 1, 1};
    auto other = std::make_shared<engine::Material>();
    slot.SetShared(other);
    EXPECT_FALSE(slot.HasOwn());
    EXPECT_EQ(slot.Current(), other.get());
}

TEST(MaterialSlot, EmptySlotDrawsNothingUntilWritten)
{
    engine::MaterialSlot slot;
    EXPECT_EQ(slot.Current(), nullptr);
    // With no shared material there is nothing to copy, yet Own() must still hand out a material
    // that can be written.
    slot.Own().Lit = false;
    ASSERT_NE(slot.Current(), nullptr);
    EXPECT_FALSE(slot.Current()->Lit);
}

TEST(MaterialSlot, CopiedRendererGetsItsOwnCopyOfTheOwnMaterial)
{
    engine::MaterialSlot original(std::make_shared<engine::Material>());
    original.Own().Color = {0.5f, 0.5f, 0.5f, 1};
    engine::MaterialSlot copy = original;
    // Yellow goes into the copy only; if both slots held one own material, the original would lose
    // its grey.
    copy.Own().Color = {1, 1, 0, 1};
    EXPECT_EQ(original.Current()->Color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(copy.Shared(), original.Shared());
}

TEST(Material, TextureOffsetAndScaleMoveTheUVs)
{
    engine::Material material;
    material.TextureScale = {2, 4};
    material.TextureOffset = {0.25f, -1};
    // The scale applies before the offset: 0.5 * 2 + 0.25 = 1.25 and 0.5 * 4 - 1 = 1. Adding the
    // offset first would give 1.5 and -2.
    EXPECT_EQ(material.TransformUV({0.5f, 0.5f}), glm::vec2(1.25f, 1.0f));
}

}  // namespace
