// The gun model: colours go to the listed parts as tints, so the shared materials stay shared.
#include "game/runner/Gun.h"

#include "tests/game/runner/GunTestFixture.h"

namespace Tallowgate::test {
namespace {

using GunTest = GunTestFixture;

// Tints one of two guns made from the same template and checks that the other is untouched, then
// sends the same calls to a model without parts. The main colour lands on the Body renderer and
// the secondary one on the Grip, each as the renderer's own colour.
TEST_F(GunTest, ColoursTintTheirOwnPartsAndKeepTheMaterialsShared)
{
    PlayerGun& first = MakeGun();
    PlayerGun& second = MakeGun();
    Gun& gun = *first.GetGun();
    auto* body = gun.GetObject().Find("Body")->GetComponent<engine::MeshRenderer>();
    auto* grip = gun.GetObject().Find("Grip")->GetComponent<engine::MeshRenderer>();
    auto* otherBody = second.GetGun()->GetObject().Find("Body")->GetComponent<engine::MeshRenderer>();
    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 green{0, 1, 0, 1};

    gun.SetMainColor(red);
    gun.SetSecondaryColor(green);
    EXPECT_EQ(body->Color(), red);
    EXPECT_EQ(grip->Color(), green);
    EXPECT_EQ(otherBody->Color(), glm::vec4(1.0f)) << "another gun keeps its colours";
    EXPECT_EQ(body->SharedMaterial(), otherBody->SharedMaterial());
    // Compares pointers: a renderer that had made its own material for the tint would differ here,
    // even with equal contents.
    EXPECT_EQ(body->CurrentMaterial(), otherBody->CurrentMaterial()) << "no copy of the material";
    EXPECT_EQ(gun.GunBody(), &body->GetObject());
}

TEST_F(GunTest, ModelWithoutPartsIgnoresColours)
{
    PlayerGun& gun = MakeGun("BareGun");
    // With no parts listed there is nothing to tint, so both calls must simply return.
    gun.GetGun()->SetMainColor({1, 0, 0, 1});
    gun.GetGun()->SetSecondaryColor({1, 0, 0, 1});
    EXPECT_EQ(gun.GetGun()->GunBody(), nullptr);
    EXPECT_EQ(gun.Magazine(), nullptr);
}

}  // namespace
}  // namespace Tallowgate::test
