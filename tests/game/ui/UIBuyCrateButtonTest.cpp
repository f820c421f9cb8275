// The workshop's buy button: the price it asks by the number of crates bought, greyed when
// the balance falls short, and a purchase that is paid and counted only when the merge grid
// says it placed the crate.
#include "game/ui/UIBuyCrateButton.h"

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "game/data/SupplySaveData.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIGunBuild.h"
#include "support/EventCounter.h"

#include <gtest/gtest.h>

namespace {

using result_test::ResultScreenTestWorld;
using Tallowgate::UIBuyCrateButton;

// A merge grid that places a crate while it has room, answering the button as the real grid must.
class GridStandIn final : public Tallowgate::IEventListener<Tallowgate::BuyAttachmentItemEvent> {
public:
    // Subscribed for exactly as long as the object lives, so a test chooses by scope when
    // purchases get an answer.
    explicit GridStandIn(int room) : Room(room)
    {
        Tallowgate::EventManager::Instance().Subscribe<Tallowgate::BuyAttachmentItemEvent>(this);
    }
    ~GridStandIn() override { Tallowgate::EventManager::Instance().Unsubscribe<Tallowgate::BuyAttachmentItemEvent>(this); }
    // A copy would never have subscribed itself, yet its destructor would still unsubscribe.
    GridStandIn(const GridStandIn&) = delete;
    GridStandIn& operator=(const GridStandIn&) = delete;
    // The event arrives by value, but Placed points at a flag held outside it, so writing through
    // the pointer is how the answer gets back. With no room left the flag stays untouched, while
    // the request still counts in Asked.
    void OnEvent(Tallowgate::BuyAttachmentItemEvent e) override
    {
        ++Asked;
        LastLevel = e.Level;
        if (Room > 0 && e.Placed != nullptr) {
            --Room;
            *e.Placed = true;
        }
    }
    int Room;
    int Asked = 0;
    int LastLevel = 0;
};

class UIBuyCrateButtonTest : public ::testing::Test {
protected:
    // Declaration order matters here: the world creates the UI canvas, the screen is then looked
    // up on it, and the button is taken from the screen.
    ResultScreenTestWorld m_Run;
    Tallowgate::UIGunBuild& m_Screen = ResultScreenTestWorld::View<Tallowgate::UIGunBuild>();
    UIBuyCrateButton& m_Button = *m_Screen.BuyButton();

    void SetUp() override
    {
        m_Run.LoadSprites();
        Tallowgate::UIManager::Instance().Show<Tallowgate::UIGunBuild>(true);
    }

    static Tallowgate::SupplySaveData& Supply() { return Tallowgate::SaveManager::Instance()->GetSupplySaveData(); }
    // Replaces the balance instead of adding to it, which lets each table case start from its own
    // amount whatever the case before left over.
    static void SetBalance(int money) { Tallowgate::Inventory::Instance().UpdatePlayerMoney(money); }
};

TEST_F(UIBuyCrateButtonTest, ThePriceRisesWithThePurchasesAndGreysTheButtonWhenOutOfReach)
{
    // The balance of 110 falls between the prices 105 and 114, so the button turns grey between
    // three and six purchases. A price of zero is shown as a word.
    const struct {
        int BuyTimes;
        const char* Price;
        bool Affordable;  // with a balance of 110
    } cases[] = {
        {0, "Free", true}, {1, "100", true}, {2, "103", true}, {3, "105", true}, {6, "114", false},
        {7, "116", false}, {11, "127", false}, {16, "140", false}, {26, "168", false}, {101, "370", false},
    };
    SetBalance(110);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.BuyTimes);
        Supply().BuyTimes = c.BuyTimes;
        // The purchase count is written straight into the save data, so the screen has to be
        // refreshed before its texts are read.
        m_Screen.UpdateBuyStatus();
        EXPECT_EQ(m_Button.PriceText()->GetText(), c.Price);
        EXPECT_EQ(m_Button.Interactive(), c.Affordable);
        EXPECT_EQ(m_Button.Alpha(), c.Affordable ? 1.0f : UIBuyCrateButton::k_GreyedAlpha);
    }
    // The third decimal is dropped: 12.345 thousand shows as 12.34K, not 12.35K.
    EXPECT_EQ(UIBuyCrateButton::PriceTextOf(12'345), "12.34K") << "large prices in the short money form";
}

TEST_F(UIBuyCrateButtonTest, TheButtonShowsTheCrateLevelItGives)
{
    for (const int level : {1, 3, 8}) {
        SCOPED_TRACE(level);
        Supply().CurrentLevel = level;
        m_Screen.UpdateBuyStatus();
        EXPECT_EQ(m_Button.LevelText()->GetText(), "Lv." + std::to_string(level));
        ASSERT_NE(m_Button.CrateImage()->GetTexture(), nullptr) << "the crate's picture";
    }
}

TEST_F(UIBuyCrateButtonTest, OnlyACratePlacedOnTheGridIsPaidAndCounted)
{
    // Three earlier purchases make the price 105. A balance of 500 then drops to 395 if the crate
    // is placed and stays at 500 if the grid is full, while 104 is one short and ends the purchase
    // before any event is sent.
    const struct {
        const char* Name;
        int Balance;
        int BuyTimes;
        int Room;  // crates the grid can still place
        UIBuyCrateButton::BuyResult Result;
        bool GridAsked;
    } cases[] = {
        {"placed and paid", 500, 3, 1, UIBuyCrateButton::BuyResult::Bought, true},
        {"the first crate is free", 0, 0, 1, UIBuyCrateButton::BuyResult::Bought, true},
        {"a full grid costs nothing", 500, 3, 0, UIBuyCrateButton::BuyResult::NotPlaced, true},
        {"out of reach: the grid is not asked", 104, 3, 1, UIBuyCrateButton::BuyResult::NotAfforded, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetBalance(c.Balance);
        Supply().BuyTimes = c.BuyTimes;
        Supply().CurrentLevel = 2;
        // Taken before buying, because a successful purchase raises BuyTimes and with it the next
        // price.
        const int price = Supply().NextPrice();
        // Made anew in each pass, so its counts start at zero and the previous case's grid has
        // already unsubscribed and can't answer too.
        GridStandIn grid(c.Room);
        // Starts as true so that the check at the end proves Buy clears it on every outcome,
        // including the refused ones.
        bool levelUp = true;
        EXPECT_EQ(m_Button.Buy(Supply(), levelUp), c.Result);
        const bool bought = c.Result == UIBuyCrateButton::BuyResult::Bought;
        EXPECT_EQ(grid.Asked, c.GridAsked ? 1 : 0);
        if (c.GridAsked) {
            EXPECT_EQ(grid.LastLevel, 2) << "a crate of the current crate level";
        }
        EXPECT_EQ(Tallowgate::Inventory::Instance().Balance(), bought ? c.Balance - price : c.Balance);
        EXPECT_EQ(Supply().BuyTimes, bought ? c.BuyTimes + 1 : c.BuyTimes);
        EXPECT_FALSE(levelUp);
    }
}

TEST_F(UIBuyCrateButtonTest, ATapOnTheWorkshopScreenBuysAndAdvancesTheCounterUpToTheNextCrateLevel)
{
    SetBalance(1000);
    // The room must cover all the purchases of the loop, since one that isn't placed would not
    // advance BuyTimes.
    GridStandIn grid(9);
    Tallowgate::UIBuyCounter& counter = *m_Screen.BuyCounter();
    // Kept from before the loop, because the final check reads the count again once the crate
    // level has gone up.
    const int unlockAt = Supply().NextUnlockCount();  // purchases that reach crate level 2
    ASSERT_GT(unlockAt, 1);
    for (int bought = 1; bought <= unlockAt; ++bought) {
        m_Button.ClickAction();
        EXPECT_EQ(Supply().BuyTimes, bought);
    }
    EXPECT_EQ(Supply().CurrentLevel, 2) << "the purchase that reached the count raised the crate level";
    EXPECT_EQ(m_Button.LevelText()->GetText(), "Lv.2");
    EXPECT_EQ(m_Button.PriceText()->GetText(), std::to_string(Supply().NextPrice()));
    auto* current = counter.GetObject().Find("Current")->GetComponent<engine::ui::Text>();
    auto* total = counter.GetObject().Find("Total")->GetComponent<engine::ui::Text>();
    // The counter goes on showing the total number of purchases after a level is reached; it
    // doesn't start again from zero.
    EXPECT_EQ(current->GetText(), std::to_string(unlockAt));
    EXPECT_EQ(total->GetText(), std::to_string(Supply().NextUnlockCount()));
}

}  // namespace
