// A new player's first two visits to the workshop, played under a display with nothing but
// the finger: first launch on an empty data folder, buy, fit the crate to the barrel as the
// guide shows, START, the run (finger down and dragging), the result screen's claim, then on
// level 2 buy, merge the fitted crate with the new one as the guide shows, fit the merged
// crate, and buy again. The finger goes only where the player sees things: the buttons'
// rectangles on screen, the crates and slots projected through the workshop camera. After
// each step the test checks what the player should see (the guide's ring or pointer, the
// crates, the fitted badge, the money) and keeps a picture of the screen in a folder of its
// own, whose path it prints.
#include "game/core/GameMain.h"
#include "game/data/SaveManager.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIBuyCrateButton.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGeneralButton.h"
#include "game/ui/UIGuideWave.h"
#include "game/ui/UIGunBuild.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/AttachmentSlotLevel.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/MergeController.h"
#include "support/GameTestWorld.h"
#include "support/GlTestWindow.h"
#include "support/RunApp.h"
#include "support/WorkshopFinger.h"

#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Tallowgate::AttachmentSlot;
using Tallowgate::GuideStates;
using Tallowgate::MergeController;
using Cells = std::map<int, int>;  // cell -> crate level

constexpr int k_Width = 540;
constexpr int k_Height = 960;
constexpr int k_Barrel = 0;
constexpr int k_DragSteps = 12;
// A run of the first level ends well within this (two minutes of game time).
constexpr int k_RunFrames = 60 * 120;

class NewPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Gl = support::OpenGlTestWindow(k_Width, k_Height);
        if (!m_Gl.window) {
            GTEST_SKIP() << m_Gl.skipReason;
        }
        m_Drawer = engine::FrameDrawer::Create();
        ASSERT_NE(m_Drawer, nullptr);
        std::printf("NewPlayerTest: the screens are kept in %s\n", m_Pictures.c_str());
        std::fflush(stdout);
        World().Services().Get<engine::DataFolder>().SetPath(m_Data);
        engine::PointerInput::Of(World())->GetScreen().SetSize({k_Width, k_Height});
    }
    void TearDown() override { std::filesystem::remove_all(m_Data); }

    engine::World& World() { return m_World.World(); }
    static MergeController& Grid() { return *MergeController::Instance(); }
    static Tallowgate::GunBuilder* Gun() { return Tallowgate::GunLoadController::Instance()->CurrentGunBuilder(); }
    static AttachmentSlot& Slot(int index) { return *Gun()->FindSlot(index); }
    static Tallowgate::UIGunBuild& Screen()
    {
        return *Tallowgate::UIManager::Instance().GetView<Tallowgate::UIGunBuild>();
    }
    static Tallowgate::GameMain& Game() { return *Tallowgate::GameMain::Existing(); }

    // ---- What the player sees ------------------------------------------------------------
    // The picture of the screen now, kept as <step>.png.
    void Picture(const std::string& step)
    {
        if (!m_EnvironmentLoaded) {
            m_Drawer->LoadEnvironment(World());
            m_EnvironmentLoaded = true;
        }
        m_Drawer->Draw(World(), {k_Width, k_Height});
        const std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
        ASSERT_TRUE(image) << step;
        const std::filesystem::path file = std::filesystem::path(m_Pictures) / (step + ".png");
        EXPECT_TRUE(engine::Screenshot::WritePng(*image, file)) << file;
    }
    // A button the player could press now, shown in full with `label` on it, or null.
    engine::ui::Button* VisibleButton(std::string_view label)
    {
        for (engine::ui::Button* button : World().FindObjectsOfType<engine::ui::Button>()) {
            if (!button->IsInteractableNow()) {
                continue;
            }
            const std::optional<engine::ui::UiNode> node = engine::ui::UiTree::NodeOf(button->GetObject());
            if (!node || node->Alpha < 0.99f || node->Rect.IsEmpty()) {
                continue;
            }
            std::vector<engine::ui::Text*> texts;
            button->GetObject().GetComponentsInChildren(texts);
            for (const engine::ui::Text* text : texts) {
                if (text->GetText() == label) {
                    return button;
                }
            }
        }
        return nullptr;
    }
    static engine::ScreenRect RectOf(const engine::SceneObject& object)
    {
        const std::optional<engine::ui::UiNode> node =
            engine::ui::UiTree::NodeOf(const_cast<engine::SceneObject&>(object));
        return node ? node->Rect : engine::ScreenRect{};
    }
    // The workshop camera over the phone-sized screen the pictures are drawn on.
    engine::Camera View()
    {
        engine::Camera view = engine::SceneCamera::Main(World())->View();
        view.SetViewport(k_Width, k_Height);
        return view;
    }
    // Where the crate in a cell stands on screen (its middle, where a finger picks it up).
    glm::vec2 CrateOnScreen(int position) { return m_Finger.CrateOnScreen(position); }
    // Where a cell's floor is on screen: where the guide's pointer points at a crate, and where
    // a crate dropped by a finger there comes to lie.
    glm::vec2 CellOnScreen(int position) { return m_Finger.CellOnScreen(position, 0.0f); }
    glm::vec2 SlotOnScreen(int index) { return m_Finger.SlotOnScreen(index); }
    static Cells LiveGrid() { return support::WorkshopFinger::LiveGrid(); }
    static int Balance() { return Tallowgate::Inventory::Instance().Balance(); }
    static std::int64_t MoneyShown()
    {
        const auto* panel = Tallowgate::UIManager::Instance().GetView<Tallowgate::UIMoneyPanel>();
        return panel != nullptr ? panel->OldMoney() : -1;
    }
    // What the slot's badge reads: the fitted level, or the range it takes while empty.
    static std::string BadgeText(int slot)
    {
        const Tallowgate::AttachmentSlotLevel& badge = *Slot(slot).SlotLevel();
        return badge.CurrentLook() == Tallowgate::AttachmentSlotLevel::Look::Fitted ? badge.LevelText()
                                                                                    : badge.RequiresLevelText();
    }

    // The ring pulses over `button` and the pointer is hidden.
    void ExpectRingOver(const engine::SceneObject& button, const char* what)
    {
        const Tallowgate::UIGuideWave* ring = Screen().GuideWave();
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->GetObject().ActiveInHierarchy()) << "no ring over " << what;
        EXPECT_TRUE(ring->IsPulsing()) << what;
        EXPECT_TRUE(RectOf(button).Contains(RectOf(ring->GetObject()).Center())) << "the ring is not over " << what;
        EXPECT_FALSE(Screen().GuidePointer()->GetObject().ActiveInHierarchy()) << "the pointer shows with the ring";
    }
    // The pointer glides from screen point `from` to `to` and the ring is hidden.
    void ExpectPointerGlide(glm::vec2 from, glm::vec2 to)
    {
        EXPECT_TRUE(Screen().GuidePointer()->GetObject().ActiveInHierarchy()) << "no pointer";
        EXPECT_FALSE(Screen().GuideWave()->GetObject().ActiveInHierarchy()) << "the ring shows with the pointer";
        const auto& glide = Screen().PointerGlide();
        ASSERT_TRUE(glide.has_value()) << "the pointer does not glide";
        EXPECT_LT(glm::distance(glide->first, Screen().GuideCanvasPoint(from)), 4.0f) << "the glide starts elsewhere";
        EXPECT_LT(glm::distance(glide->second, Screen().GuideCanvasPoint(to)), 4.0f) << "the glide ends elsewhere";
    }

    // ---- The finger ----------------------------------------------------------------------
    engine::Pointer& Finger() { return m_Finger.Pointer(); }
    void Tap(glm::vec2 at) { m_Finger.Tap(at, 0.5f); }  // what the tap started settles
    void TapButton(std::string_view label)
    {
        engine::ui::Button* button = VisibleButton(label);
        ASSERT_NE(button, nullptr) << "no " << label << " button to press";
        Tap(RectOf(button->GetObject()).Center());
    }
    void Drag(glm::vec2 from, glm::vec2 to)
    {
        m_Finger.Drag(from, to, k_DragSteps, 0.6f);  // the crate settles and the guide looks again
    }

    support::GameTestWorld m_World;
    support::WorkshopFinger m_Finger{m_World, [this] { return View(); }};
    support::GlTestWindow m_Gl;
    std::unique_ptr<engine::FrameDrawer> m_Drawer;
    bool m_EnvironmentLoaded = false;
    std::string m_Data = support::MakeTempDir("tg-new-player-data-");
    std::string m_Pictures = support::MakeTempDir("tg-new-player-");
    engine::LogCapture m_Log;
};

TEST_F(NewPlayerTest, PlaysTheFirstTwoWorkshopVisitsAndARunWithTheFingerAsTheGuideShows)
{
    // 1. First launch: the workshop, no money, no crates, the ring over BUY, the crate free.
    (void)engine::Instantiate(World(), "GameMain");
    m_World.Tick();
    m_World.TickSeconds(1.0f);
    ASSERT_EQ(Game().CurrentState(), Tallowgate::States::GunBuild);
    Picture("01-first-launch");
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(MoneyShown(), 0);
    EXPECT_TRUE(Grid().AllAttachmentItems().empty());
    EXPECT_EQ(Screen().BuyButton()->PriceText()->GetText(), "Free");
    EXPECT_EQ(Screen().LevelText()->GetText(), "Level 1");
    EXPECT_EQ(BadgeText(k_Barrel), "Lv.1~4");
    EXPECT_EQ(Screen().CurrentGuide(), GuideStates::Level1Buy);
    ExpectRingOver(Screen().BuyButton()->GetObject(), "BUY");

    // 2. Buy: a level-1 crate in the first cell, the pointer from it to the barrel.
    TapButton("BUY");
    Picture("02-bought");
    EXPECT_EQ(LiveGrid(), (Cells{{0, 1}}));
    EXPECT_EQ(Balance(), 0) << "the first crate is free";
    EXPECT_EQ(Screen().CurrentGuide(), GuideStates::Level1Equip);
    ExpectPointerGlide(CellOnScreen(0), SlotOnScreen(k_Barrel));

    // 3. Fit: the crate dragged along the pointer's path onto the barrel.
    Drag(CrateOnScreen(0), SlotOnScreen(k_Barrel));
    Picture("03-fitted");
    EXPECT_EQ(LiveGrid(), Cells{});
    EXPECT_EQ(Slot(k_Barrel).AttachmentLevel(), 1);
    EXPECT_EQ(BadgeText(k_Barrel), "Lv.1");
    EXPECT_EQ(Screen().CurrentGuide(), GuideStates::Level1Start);
    ExpectRingOver(Screen().StartButton()->GetObject(), "START");
    const float fittedDamage = Gun()->GetPlayerGun()->Damage();

    // 4. START: the run begins; the guide is done.
    TapButton("START");
    EXPECT_EQ(Screen().CurrentGuide(), GuideStates::NoneGuide);
    EXPECT_NE(Game().CurrentState(), Tallowgate::States::GunBuild);
    Picture("04-start");

    // 5. The run: the finger goes down low on the screen and sways from side to side until
    //    a claim button shows (the weapon unlock's first, if the prize is reached).
    const glm::vec2 centre(k_Width * 0.5f, k_Height * 0.75f);
    Finger().Press(centre);
    m_World.Tick();
    bool pictured = false;
    int frame = 0;
    engine::ui::Button* claim = nullptr;
    for (; frame < k_RunFrames && claim == nullptr; ++frame) {
        const float sway = std::sin(static_cast<float>(frame) * 0.02f) * k_Width * 0.3f;
        Finger().MoveTo(centre + glm::vec2(sway, 0.0f));
        m_World.Tick();
        if (frame == 180 && !pictured) {
            Picture("05-run");
            pictured = true;
        }
        if (frame % 10 == 0) {
            claim = VisibleButton("CLAIM");
        }
    }
    Finger().Release(Finger().Position());
    m_World.Tick();
    ASSERT_NE(claim, nullptr) << "no claim button within " << k_RunFrames << " frames of the run";
    m_World.TickSeconds(1.0f);  // the result screen's numbers roll in
    Picture("06-result");
    for (int screens = 0; screens < 3 && Game().CurrentState() != Tallowgate::States::GameOver; ++screens) {
        TapButton("CLAIM");  // the weapon unlock's claim leads to the result screen
        m_World.TickSeconds(1.0f);
    }
    ASSERT_EQ(Game().CurrentState(), Tallowgate::States::GameOver);
    const auto* result = Tallowgate::UIManager::Instance().GetView<Tallowgate::UIGameOver>();
    ASSERT_NE(result, nullptr);
    const std::int64_t reward = result->RewardMoney();
    EXPECT_GT(reward, 0) << "the run earned nothing";

    // 6. Claim: the reward goes into the balance and the workshop opens on level 2.
    TapButton("CLAIM");
    m_World.TickSeconds(1.5f);  // the money panel rolls
    ASSERT_EQ(Game().CurrentState(), Tallowgate::States::GunBuild);
    Picture("07-claimed");
    EXPECT_EQ(Balance(), reward);
    EXPECT_EQ(MoneyShown(), reward);
    EXPECT_EQ(Screen().LevelText()->GetText(), "Level 2");
    EXPECT_EQ(Slot(k_Barrel).AttachmentLevel(), 1) << "the fitted barrel came back";
    EXPECT_EQ(BadgeText(k_Barrel), "Lv.1");
    EXPECT_EQ(Gun()->GetPlayerGun()->Damage(), fittedDamage);
    EXPECT_EQ(Screen().CurrentGuide(), GuideStates::Level2Buy);
    ExpectRingOver(Screen().BuyButton()->GetObject(), "BUY");

    // 7. Buy on level 2: it costs money now; the pointer from the barrel to the new crate.
    const int price = Tallowgate::SaveManager::Instance()->GetSupplySaveData().NextPrice();
    ASSERT_GT(price, 0);
    ASSERT_GE(reward, price) << "the first run does not pay for the second crate";
    TapButton("BUY");
    m_World.TickSeconds(1.0f);
    Picture("08-bought-again");
    EXPECT_EQ(LiveGrid(), (Cells{{0, 1}}));
    EXPECT_EQ(Balance(), reward - price);
    EXPECT_EQ(MoneyShown(), reward - price);
    EXPECT_EQ(Screen().CurrentGuide(), GuideStates::Level2Merge);
    ExpectPointerGlide(SlotOnScreen(k_Barrel), CellOnScreen(0));

    // 8. Merge: the fitted crate dragged out of the barrel onto the equal crate; the guide ends.
    Drag(SlotOnScreen(k_Barrel), CellOnScreen(0));
    Picture("09-merged");
    EXPECT_EQ(LiveGrid(), (Cells{{0, 2}}));
    EXPECT_EQ(Slot(k_Barrel).AttachmentLevel(), 0);
    EXPECT_EQ(BadgeText(k_Barrel), "Lv.1~4");
    EXPECT_EQ(Screen().CurrentGuide(), GuideStates::NoneGuide);
    EXPECT_FALSE(Screen().GuidePointer()->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(Screen().GuideWave()->GetObject().ActiveInHierarchy());

    // 9. Fit the merged crate: the barrel's badge reads its level and the damage rises.
    Drag(CrateOnScreen(0), SlotOnScreen(k_Barrel));
    Picture("10-fitted-level-2");
    EXPECT_EQ(LiveGrid(), Cells{});
    EXPECT_EQ(Slot(k_Barrel).AttachmentLevel(), 2);
    EXPECT_EQ(BadgeText(k_Barrel), "Lv.2");
    EXPECT_GT(Gun()->GetPlayerGun()->Damage(), fittedDamage);

    // 10. Buy again: the next crate, at the next price.
    const int nextPrice = Tallowgate::SaveManager::Instance()->GetSupplySaveData().NextPrice();
    const int before = Balance();
    if (before >= nextPrice) {
        TapButton("BUY");
        m_World.TickSeconds(1.0f);
        EXPECT_EQ(LiveGrid(), (Cells{{0, 1}}));
        EXPECT_EQ(Balance(), before - nextPrice);
    } else {
        TapButton("BUY");  // a price above the balance buys nothing
        m_World.TickSeconds(1.0f);
        EXPECT_EQ(LiveGrid(), Cells{});
        EXPECT_EQ(Balance(), before);
    }
    EXPECT_EQ(MoneyShown(), Balance());
    Picture("11-bought-a-third");
    std::printf("NewPlayerTest: %d run frames, reward %lld, pictures in %s\n", frame, static_cast<long long>(reward),
                m_Pictures.c_str());
}

}  // namespace
