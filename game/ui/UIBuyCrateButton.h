// The workshop's buy button: a crate of the current crate level for the next price (the
// first crate is free, then 100 and rising 2.7 a purchase), with the crate's picture, its
// level and the price on it, greyed while the balance does not cover the price.
//
// A purchase asks the merge grid for the crate with BuyAttachmentItemEvent and pays only
// when the grid answers that it placed one (*Placed = true during the broadcast, see
// Events.h). The grid must answer before the broadcast returns; a grid that is full, or no
// grid at all, leaves the answer false and the purchase costs and counts nothing.
#pragma once

#include "game/ui/UIGeneralButton.h"

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tallowgate {

class SupplySaveData;

class UIBuyCrateButton final : public UIGeneralButton {
public:
    // How far the button fades while the price is out of reach.
    static constexpr float k_GreyedAlpha = 0.5f;

    // What a purchase came to.
    enum class BuyResult {
        Bought,       // the grid placed the crate; paid and counted
        NotAfforded,  // the balance does not cover the price; nothing asked of the grid
        NotPlaced,    // the grid placed no crate (full or absent); nothing paid or counted
    };

    static void DeclareFields(engine::FieldList<UIBuyCrateButton>& f);

    // The price as the button writes it: "Free" for 0, else the short money text ("12.34K").
    [[nodiscard]] static std::string PriceTextOf(int price);
    // The crate level as the button writes it: "Lv.3".
    [[nodiscard]] static std::string LevelTextOf(int level);

    // Shows the crate of `currentLevel` and `price`; takes presses only when the balance
    // covers the price, and is greyed otherwise.
    void UpdateStatus(int currentLevel, int price);

    // Buys a crate of `supply`'s current level at its next price: asks the grid, pays and
    // counts the purchase only for a placed crate. `levelUp` tells whether this purchase
    // raised the crate level.
    BuyResult Buy(SupplySaveData& supply, bool& levelUp);

    [[nodiscard]] engine::ui::Text* PriceText() const { return m_PriceText.Get(); }
    [[nodiscard]] engine::ui::Text* LevelText() const { return m_BuyButtonCrateLevelText.Get(); }
    [[nodiscard]] engine::ui::RawImage* CrateImage() const { return m_BuyButtonCrateImage.Get(); }
    // The button's own fade (greyed below 1).
    [[nodiscard]] float Alpha() const;

    void Awake() override;

private:
    engine::Ref<engine::ui::Text> m_PriceText;
    engine::Ref<engine::ui::RawImage> m_BuyButtonCrateImage;
    engine::Ref<engine::ui::Text> m_BuyButtonCrateLevelText;
    engine::Ref<engine::ui::CanvasGroup> m_Group;  // on the button's object, for the grey
};

}  // namespace Tallowgate
