// A gun's magazine: it counts a cartridge in at once, flies it to the entrance and hides it
// there; a full magazine takes nothing and leaves the cartridge where it is.
#include "game/runner/Magazine.h"

#include "game/runner/ClipBullet.h"
#include "tests/game/runner/RunnerTestWorld.h"

namespace {

using Tallowgate::ClipBullet;
using Tallowgate::Magazine;

TEST(MagazineTest, CountsACartridgeInAtOnceAndHidesItAtTheEntranceUnlessFull)
{
    runner_test::RunnerTestWorld env;
    // The entrance is a child half a unit above a magazine at (0, 1, 10), so in the world it lies
    // at (0, 1.5, 10), the point where the first cartridge must end.
    auto& magazine = *engine::InstantiateNode(env.World(), engine::Json::parse(R"({
        "name": "Magazine", "transform": {"position": [0, 1, 10]},
        "components": [{"type": "Magazine", "m_BulletEntrance": {"path": "Entrance"}}],
        "children": [{"name": "Entrance", "transform": {"position": [0, 0.5, 0]}}]})"),
                                                       &env.World().GetContent(), "test", "")
                           .GetComponent<Magazine>();
    // With room for one, the first cartridge already fills the magazine.
    magazine.SetCapacity(1);
    const engine::Json cartridge = engine::Json::parse(R"({
        "name": "Cartridge", "components": [{"type": "ClipBullet"}],
        "children": [{"name": "Case", "components": [{"type": "MeshRenderer", "m_Mesh": {"Shape": "Capsule"},
                                                      "m_Material": {"Color": "#D8A43C"}}]}]})");
    // Each call builds a separate cartridge. The node has no transform, so it starts at the
    // origin, which is why the refused one is expected at distance zero.
    auto make = [&] {
        return engine::InstantiateNode(env.World(), cartridge, &env.World().GetContent(), "test", "")
            .GetComponent<ClipBullet>();
    };
    ClipBullet* first = make();
    ClipBullet* second = make();

    EXPECT_TRUE(magazine.LoadBullet(*first));
    EXPECT_EQ(magazine.BulletCount(), 1) << "counted before the flight lands";
    // The place is taken while the cartridge is still in the air; otherwise the second could be
    // accepted during the flight.
    EXPECT_EQ(magazine.RequiredCount(), 0);
    EXPECT_FALSE(magazine.LoadBullet(*second)) << "full";
    EXPECT_EQ(magazine.BulletCount(), 1);
    env.TickSeconds(0.2f);
    EXPECT_TRUE(first->GetObject().ActiveSelf()) << "still flying";
    // Now 0.35 s after loading: the flight ends somewhere between the two checks.
    env.TickSeconds(0.15f);
    EXPECT_FALSE(first->GetObject().ActiveSelf()) << "hidden once in";
    // Hiding only deactivates the object, so its final position can still be read.
    EXPECT_NEAR(glm::distance(first->GetTransform().Position(), glm::vec3(0, 1.5f, 10)), 0.0f, 1e-4f);
    EXPECT_TRUE(second->GetObject().ActiveSelf());
    EXPECT_NEAR(glm::length(second->GetTransform().Position()), 0.0f, 1e-4f) << "left where it was";
}

}  // namespace
