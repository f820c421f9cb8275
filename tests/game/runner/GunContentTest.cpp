// The shipped guns and bullets: every gun of the table is made from its template with a
// model, a muzzle ahead of it and a magazine, has its prize preview, fires the shipped
// bullets, and looks unlike the others; bullets of a kind share one material.
#include "game/data/DataManager.h"
#include "game/runner/IGunReloadStatus.h"
#include "game/runner/PlayerGun.h"
#include "tests/game/runner/GunTestFixture.h"

#include "engine/physics/SphereCollider.h"

#include <set>
#include <tuple>

namespace Tallowgate::test {
namespace {

// Loads the shipped assets into a bare world and runs every gun id of the data manager through the
// same checks. SetUp creates the data and pool managers and gives the bullet configuration its two
// templates; the tests then make guns by id or spawn bullets straight from the configuration. The
// log is captured from the beginning, so a test can end by asserting that no gun or reload look
// complained.
class GunContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGameTypes();
        // The content has to be set before the lines below, which instantiate the managers by
        // template name and look the bullet templates up in it.
        world.SetContent(std::make_shared<engine::Content>(TG_SOURCE_ASSETS));
        data = engine::Instantiate(world, "DataManager").GetComponent<DataManager>();
        pools = engine::Instantiate(world, "PoolManager").GetComponent<PoolManager>();
        config.SetRegularBulletTemplate(engine::TemplateRef{&world.GetContent().GetTemplate("RegularBullet")});
        config.SetIncendiaryBulletTemplate(engine::TemplateRef{&world.GetContent().GetTemplate("IncendiaryBullet")});
    }

    // Members are destroyed in reverse order, so the world goes first, while the log and the
    // bullet configuration its guns were given still exist.
    engine::LogCapture log;
    BulletConfig config;
    engine::World world;
    DataManager* data = nullptr;
    PoolManager* pools = nullptr;
};

TEST_F(GunContentTest, EveryGunOfTheTableIsMadeAndFires)
{
    // The same eight is expected of the looks at the end, so a gun added to the table changes both
    // numbers.
    ASSERT_EQ(data->AllGunIds().size(), 8u);
    // Equal entries collapse in a set, so two guns that match in all three values make it smaller
    // than the table.
    std::set<std::tuple<std::size_t, float, float>> looks;  // parts, length, main colour
    for (const int id : data->AllGunIds()) {
        PlayerGun* gun = Tallowgate::PlayerGun::Instantiate(*data, id);
        ASSERT_NE(gun, nullptr) << "gun " << id;
        SCOPED_TRACE(gun->GetObject().Name());
        ASSERT_NE(gun->GetGun(), nullptr);
        ASSERT_NE(gun->Magazine(), nullptr);
        ASSERT_NE(gun->GetGun()->GunBody(), nullptr);
        engine::SceneObject* muzzle = gun->CurrentMuzzle();
        ASSERT_NE(muzzle, nullptr);
        EXPECT_GT(muzzle->GetTransform().Position().z, 0.2f) << "bullets leave at the front";
        const auto* body = gun->GetObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(body, nullptr) << "the gun's collider, which the track's objects feel";
        // The collider's front face is its centre plus half its depth: centre 0.1 and depth 0.6
        // give 0.4, so the muzzle must be at 0.5 or beyond. The gun's own position is not added,
        // which relies on it standing at the origin.
        EXPECT_GE(muzzle->GetTransform().Position().z - (body->Center().z + body->Size().z / 2), 0.1f)
            << "a new bullet starts clear of its gun";
        EXPECT_TRUE(gun->GetObject().CompareTag("Player"));
        EXPECT_NE(data->InstantiateGunPreview(id), nullptr);

        // The gun needs its bullet configuration before it is asked for a bullet.
        gun->SetUpBulletConfig(config);
        Bullet* bullet = gun->SpawnOneBullet();
        ASSERT_NE(bullet, nullptr);
        EXPECT_TRUE(bullet->GetObject().CompareTag("Bullet"));
        const auto* trigger = bullet->GetObject().GetComponent<engine::SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());

        std::vector<engine::MeshRenderer*> parts;
        gun->GetObject().GetComponentsInChildren<engine::MeshRenderer>(parts);
        const glm::vec4 main = gun->GetGun()->GunBody()->GetComponent<engine::MeshRenderer>()->Color();
        // The colour is packed into one number: red gives 4, green 2 and yellow 6. Different
        // colours can meet, as half red and full green both give 2, and then the part count or the
        // length has to tell the guns apart.
        looks.emplace(parts.size(), muzzle->GetTransform().Position().z, main.r * 4 + main.g * 2 + main.b);
    }
    EXPECT_EQ(looks.size(), 8u) << "each gun looks unlike the others";
    EXPECT_EQ(log.Count("PlayerGun"), 0);
    EXPECT_EQ(log.Count("BulletConfig"), 0);
}

TEST_F(GunContentTest, BulletsOfAKindShareOneMaterial)
{
    for (const bool incendiary : {false, true}) {
        config.IsIncendiary = incendiary;
        std::set<const engine::Material*> materials;
        for (int i = 0; i < 3; ++i) {
            // No bullet is handed back between the spawns, so the material is compared across
            // bullets in use together.
            Bullet* bullet = config.SpawnBullet({0, 0, static_cast<float>(i)});
            ASSERT_NE(bullet, nullptr);
            materials.insert(bullet->GetObject().GetComponentInChildren<engine::MeshRenderer>()->CurrentMaterial());
        }
        EXPECT_EQ(materials.size(), 1u) << (incendiary ? "incendiary" : "regular");
    }
    // Only three regular bullets were spawned, so ten or more means the pool also holds spares.
    EXPECT_GE(pools->FindPool(BulletConfig::kRegularBulletGroupName)->Count(), 10);
}

TEST_F(GunContentTest, EveryGunCanBeLoadedAtTheReloadZoneAndShowsItsReload)
{
    for (const int id : data->AllGunIds()) {
        PlayerGun* gun = Tallowgate::PlayerGun::Instantiate(*data, id);
        ASSERT_NE(gun, nullptr) << "gun " << id;
        SCOPED_TRACE(gun->GetObject().Name());
        const Tallowgate::Magazine* magazine = gun->Magazine();
        ASSERT_NE(magazine, nullptr);
        EXPECT_NE(&magazine->BulletEntrance(), &magazine->GetObject()) << "cartridges fly to an entrance of its own";
        auto* status = gun->GetGun()->GetObject().GetComponent<Tallowgate::IGunReloadStatus>();
        ASSERT_NE(status, nullptr) << "the model has a reload look";
        // Taken before the magazine state is touched, as the reference for both poses below.
        const glm::vec3 home = gun->GetGun()->GunBody()->GetTransform().LocalPosition();
        gun->SetMagazineLoaded(false);
        // No frame runs after the call, so the unloaded pose must be taken at once.
        EXPECT_GT(glm::distance(gun->GetGun()->GunBody()->GetTransform().LocalPosition(), home), 0.01f)
            << "waiting unloaded looks unlike loaded";
        gun->SetMagazineLoaded(true);
        EXPECT_NEAR(glm::distance(gun->GetGun()->GunBody()->GetTransform().LocalPosition(), home), 0.0f, 1e-5f);
    }
    EXPECT_EQ(log.Count("Reload"), 0) << "no reload look misses a part";
}

}  // namespace
}  // namespace Tallowgate::test
