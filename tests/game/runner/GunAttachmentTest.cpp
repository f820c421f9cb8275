// Attachment models: their editor-set data, and showing and hiding with or without the
// 0.15 s scale animation, the last call deciding.
#include "game/runner/GunAttachment.h"

#include "tests/game/runner/GunTestFixture.h"

namespace Tallowgate::test {
namespace {

using GunAttachmentTest = GunTestFixture;

// Both tests work on the LongBarrel template: the first reads its data back, the second follows
// the local scale through a chain of Show and Hide calls. The chain shares one attachment, so each
// step starts from the scale the step before it left. The argument chooses between a change at
// once and one played out by the fixture's 1/64 s frames.
TEST_F(GunAttachmentTest, ReadsItsDataFromTheTemplate)
{
    const auto& attachment = *engine::Instantiate(world, "LongBarrel").GetComponent<GunAttachment>();
    EXPECT_FLOAT_EQ(attachment.Data().DamagePercent, 20);
    EXPECT_FLOAT_EQ(attachment.Data().FireRatePercent, 10);
    EXPECT_FLOAT_EQ(attachment.Data().RangePercent, 40);
    ASSERT_NE(attachment.MuzzleTransform(), nullptr);
    EXPECT_EQ(attachment.MuzzleTransform()->Name(), "Tip");
    EXPECT_TRUE(attachment.ControlsColor());
    EXPECT_EQ(attachment.MainColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(attachment.SecondaryColor(), glm::vec4(0, 1, 0, 1));
}

TEST_F(GunAttachmentTest, ShowsAndHidesAtOnceOrOverAFewFrames)
{
    auto& attachment = *engine::Instantiate(world, "LongBarrel").GetComponent<GunAttachment>();
    const engine::Transform& transform = attachment.GetTransform();

    attachment.Hide(false);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));
    attachment.Show(false);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));

    attachment.Hide(true);
    // Four frames are 0.0625 s, so the scale is caught part way; the six after them bring it to
    // 0.15625 s.
    Tick(4);
    EXPECT_GT(transform.LocalScale().x, 0.0f);
    EXPECT_LT(transform.LocalScale().x, 1.0f);
    Tick(6);  // past 0.15 s
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));

    attachment.Show(true);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f)) << "pops in from nothing";
    Tick(10);
    EXPECT_NEAR(transform.LocalScale().x, 1.0f, 1e-5f);

    attachment.Show(true);
    // Ten frames would be enough for the show to finish, so a scale still at zero proves that the
    // hide stopped it.
    attachment.Hide(false);  // cuts the animation short
    Tick(10);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Tallowgate::test
