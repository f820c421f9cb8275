// The buy button's face and the one purchase path: ask the grid, then pay and count.
#include "game/ui/UIBuyCrateButton.h"

#include "engine/core/Sprite.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "game/audio/SoundPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/Utils.h"
#include "game/data/DataManager.h"
#include "game/data/SupplySaveData.h"
#include "game/runner/Inventory.h"
#include "game/workshop/MergeController.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

// Paints a buy button from a level and a price, and carries out the purchase behind it.
// UpdateStatus fills in the picture and texts and sets the fade from the Inventory balance. Buy
// takes its price from the supply data, asks for a crate through an event, and only then spends
// and counts. Buy does not repaint the button, so its caller has to call UpdateStatus for the next
// price to show.
void UIBuyCrateButton::DeclareFields(engine::FieldList<UIBuyCrateButton>& f)
{
    f.Add("m_PriceText", &UIBuyCrateButton::m_PriceText)
        .Add("m_BuyButtonCrateImage", &UIBuyCrateButton::m_BuyButtonCrateImage)
        .Add("m_BuyButtonCrateLevelText", &UIBuyCrateButton::m_BuyButtonCrateLevelText);
}

std::string UIBuyCrateButton::PriceTextOf(int price)
{
    return price == 0 ? std::string("Free") : Utils::FormatGameNumberString(price);
}

std::string UIBuyCrateButton::LevelTextOf(int level)
{
    std::string text = "Lv.";
    text += std::to_string(level);
    return text;
}

void UIBuyCrateButton::Awake()
{
    UIGeneralButton::Awake();
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    // A group already on the object is reused; otherwise one is added, so that UpdateStatus has
    // something to fade.
    m_Group = group ? group : &GetObject().AddComponent<engine::ui::CanvasGroup>();
    if (!m_PriceText) {
        spdlog::warn("UIBuyCrateButton on \"{}\": no m_PriceText is set, so the price is not shown",
                     GetObject().Name());
    }
}

float UIBuyCrateButton::Alpha() const
{
    const engine::ui::CanvasGroup* group = m_Group.Get();
    // Before Awake there is no group yet, and the button counts as fully opaque.
    return group ? group->Alpha() : 1.0f;
}

void UIBuyCrateButton::UpdateStatus(int currentLevel, int price)
{
    if (engine::ui::RawImage* image = m_BuyButtonCrateImage.Get()) {
        const DataManager* data = DataManager::Instance();
        // A missing DataManager is treated like a missing sprite: the old picture stays, but level
        // and price are still updated below.
        const auto sprite = data ? data->GetCrateSprite(currentLevel) : nullptr;
        if (sprite) {
            image->SetTexture(sprite->Tex);
        } else {
            spdlog::warn("UIBuyCrateButton: no crate sprite for level {}; the button keeps its picture", currentLevel);
        }
    }
    if (engine::ui::Text* level = m_BuyButtonCrateLevelText.Get()) {
        level->SetText(LevelTextOf(currentLevel));
    }
    if (engine::ui::Text* text = m_PriceText.Get()) {
        text->SetText(PriceTextOf(price));
    }
    // One answer drives both the presses and the fade, so the two cannot disagree. It is taken
    // only here, so a later change of the balance shows at the next call.
    const bool affordable = Inventory::Instance().Afford(price);
    SetInteractive(affordable);
    if (engine::ui::CanvasGroup* group = m_Group.Get()) {
        group->SetAlpha(affordable ? 1.0f : k_GreyedAlpha);
    }
}

UIBuyCrateButton::BuyResult UIBuyCrateButton::Buy(SupplySaveData& supply, bool& levelUp)
{
    levelUp = false;
    // Read once, before OnBuyAction counts the purchase and moves the price on, so the sum checked
    // is also the sum spent.
    const int price = supply.NextPrice();
    Inventory& inventory = Inventory::Instance();
    if (!inventory.Afford(price)) {
        return BuyResult::NotAfforded;
    }
    bool placed = false;
    // The event carries the address of a local variable, so a handler must write its answer during
    // the broadcast and must not keep the pointer.
    EventManager::Instance().Broadcast(BuyAttachmentItemEvent{supply.CurrentLevel, &placed});
    if (!placed) {
        spdlog::info("UIBuyCrateButton: no crate of level {} was placed on the grid; nothing is paid", supply.CurrentLevel);
        return BuyResult::NotPlaced;
    }
    MergeController* grid = MergeController::Instance();
    if (!inventory.SpendMoney(price)) {
        // The grid's placing cannot change the balance; were it to, the crate is taken back
        // rather than given away.
        spdlog::warn("UIBuyCrateButton: the balance no longer covers {} after the crate was placed; "
                     "the crate is taken back", price);
        if (grid != nullptr) {
            grid->CancelPurchase();
        }
        return BuyResult::NotAfforded;
    }
    // Counting comes after payment, so each earlier return leaves the purchase uncounted and
    // levelUp false.
    supply.OnBuyAction(levelUp);
    SoundPlayer::Of(GetWorld()).Play(SoundEffect::CrateBuy);
    if (levelUp && grid != nullptr) {
        grid->CheckAttachmentItemMinimumLevels();  // crates on the grid rise to the new lowest level
    }
    return BuyResult::Bought;
}

}  // namespace Tallowgate
