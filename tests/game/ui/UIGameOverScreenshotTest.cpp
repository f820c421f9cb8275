// The result screen as the player sees it at the end of a level, drawn under a virtual
// display: the shine, the reward with its coin, the gun's performance panel and the claim
// button, once the entrance has played. The picture is kept in the build tree
// (render_output/result_screen.png) to look at.
#include "game/ui/UIGameOver.h"

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "game/data/DataManager.h"
#include "game/runner/GunAttachment.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIWeaponPerformance.h"

#include "engine/core/Log.h"
#include "engine/core/SpriteLibrary.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int k_Width = 540;
constexpr int k_Height = 960;
constexpr int k_ShownGunId = 3;  // a gun of double income

// A colour's channels as whole numbers, to read in a failure message.
glm::ivec3 Rgb(const engine::Image& image, float x, float y)
{
    return glm::ivec3(glm::ivec4(image.At(static_cast<int>(x * k_Width), static_cast<int>(y * k_Height))));
}

std::string Describe(const glm::ivec3& c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

TEST(UIGameOverScreenshot, TheRewardThePerformancePanelAndTheClaimButtonReadWell)
{
    const support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    if (!gl.window) {
        GTEST_SKIP() << gl.skipReason;
    }
    const std::unique_ptr<engine::FrameDrawer> drawer = engine::FrameDrawer::Create();
    ASSERT_TRUE(drawer);

    engine::LogCapture quiet;
    result_test::ResultScreenTestWorld run;
    engine::World& world = run.World();
    engine::PointerInput::Of(world)->GetScreen().SetSize({k_Width, k_Height});
    drawer->LoadEnvironment(world);
    // The shipped sprites (the shine among them), as the game session loads them.
    (void)world.Services().Get<engine::SpriteLibrary>().AddFolder(world.GetContent().Resolve("sprites"));

    // The runner's gun with a scope and a drum fitted: damage and fire rate partly raised.
    auto* data = Tallowgate::DataManager::Instance();
    Tallowgate::PlayerGun* gun = Tallowgate::PlayerGun::Instantiate(*data, k_ShownGunId);
    ASSERT_NE(gun, nullptr);
    std::vector<Tallowgate::GunAttachment*> parts;
    for (const auto& [damage, fireRate] : {std::pair{45.0f, 0.0f}, std::pair{20.0f, 60.0f}}) {
        const engine::Json node = {
            {"name", "Part"},
            {"components",
             {{{"type", "GunAttachment"},
               {"m_GunAttachmentData", {{"DamagePercent", damage}, {"FireRatePercent", fireRate}}}}}}};
        parts.push_back(engine::InstantiateNode(world, node, &world.GetContent(), "screenshot", "", &gun->GetObject())
                            .GetComponent<Tallowgate::GunAttachment>());
    }
    gun->SetUpAttachments(parts);
    run.SpawnRunner().SetUpMainGun(gun->GetObject());

    // A run of level 4 that picked up 0.6K worth of coins (doubled by the gun's income).
    result_test::ResultScreenTestWorld::Record().GameLevel = 4;
    Tallowgate::Inventory& inventory = Tallowgate::Inventory::Instance();
    inventory.Reset();
    inventory.AddTmpMoney(300);
    inventory.EndRun();
    Tallowgate::UIManager::Instance().Show<Tallowgate::UIGameOver>(true);
    run.TickSeconds(2.0f);  // the entrance is over and the bars have filled

    auto& screen = result_test::ResultScreenTestWorld::View<Tallowgate::UIGameOver>();
    EXPECT_EQ(screen.MoneyText()->GetText(), "900");
    EXPECT_EQ(screen.ClaimButtonGroup()->Alpha(), 1.0f);

    drawer->Draw(world, {k_Width, k_Height});
    const std::filesystem::path out = std::filesystem::current_path() / "render_output" / "result_screen.png";
    std::filesystem::create_directories(out.parent_path());
    const std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
    ASSERT_TRUE(image);
    ASSERT_TRUE(engine::Screenshot::WritePng(*image, out)) << out;

    // Probes where the layout puts things (fractions of the screen).
    const glm::ivec3 claim = Rgb(*image, 0.5f, 0.86f);
    EXPECT_TRUE(claim.g > 150 && claim.g > claim.r + 40 && claim.g > claim.b + 40) << "the green claim button: " << Describe(claim);
    const glm::ivec3 coin = Rgb(*image, 0.5f - 230.0f / 1080.0f, 0.36f + 15.0f / 1920.0f);
    EXPECT_TRUE(coin.r > 200 && coin.g > 130 && coin.b < 110) << "the gold coin beside the reward: " << Describe(coin);
    const glm::ivec3 panel = Rgb(*image, 0.1f, 0.63f);
    EXPECT_TRUE(panel.b > panel.r && panel.r < 90) << "the panel's dark blue: " << Describe(panel);
}

}  // namespace
