// The workshop screen over the turntable: the level about to be played ("Level 3") at the
// top; the buy button with its purchase counter (crates bought so far out of the count that
// raises the crate level); the weapons button, shown from the second unlocked gun, which
// opens the weapons bag; and the start button at the bottom, which begins the run
// (StartRunEvent). The money panel is a view of its own that the game flow shows beside
// this one. Each showing wires the buttons afresh and reads the progress records.
#pragma once

#include "game/ui/UIBuyCounter.h"
#include "game/ui/UIBuyCrateButton.h"
#include "game/ui/UIGeneralButton.h"
#include "game/ui/UINewButton.h"
#include "game/ui/UIView.h"

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstddef>
#include <string>

namespace Tallowgate {

class SupplySaveData;

class UIGunBuild final : public UIView {
public:
    static void DeclareFields(engine::FieldList<UIGunBuild>& f);

    // The level text for game level `level`: "Level 3".
    [[nodiscard]] static std::string LevelTextOf(int level);
    // Whether the weapons button shows with `unlockedGuns` guns owned: from the second on.
    [[nodiscard]] static bool ShowsWeaponsButton(int unlockedGuns) { return unlockedGuns > 1; }

    // Shows the current game level on the level text.
    void UpdateLevelText();
    // The buy button's crate and price, and the counter's purchases of the next unlock count.
    void UpdateBuyStatus();
    // The weapons button: shown from the second unlocked gun, with its badge while an
    // unlocked gun waits to be looked at. The weapons bag calls it when that gun is picked.
    void UpdateWeaponsStatus();

    // The start button: asks the game flow to start the run.
    void OnStartButtonClick();
    // The buy button: buys a crate when the balance covers it and the grid places it.
    void OnBuyButtonClick();
    // The weapons button: opens the weapons bag over this screen.
    void OnWeaponsButtonClick();

    [[nodiscard]] UIGeneralButton* StartButton() const { return m_StartButton.Get(); }
    [[nodiscard]] UIBuyCrateButton* BuyButton() const { return m_BuyButton.Get(); }
    [[nodiscard]] UIBuyCounter* BuyCounter() const { return m_BuyCounter.Get(); }
    [[nodiscard]] UINewButton* WeaponsButton() const { return m_WeaponsButton.Get(); }
    [[nodiscard]] engine::ui::Text* LevelText() const { return m_LevelText.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // One button's click action, added while the screen is shown.
    struct Wiring {
        engine::Ref<UIGeneralButton> Button;
        std::size_t Action = 0;
        bool Wired = false;
    };
    [[nodiscard]] SupplySaveData* Supply() const;

    engine::Ref<UIGeneralButton> m_StartButton;
    engine::Ref<UIBuyCrateButton> m_BuyButton;
    engine::Ref<UIBuyCounter> m_BuyCounter;
    engine::Ref<UINewButton> m_WeaponsButton;
    engine::Ref<engine::ui::Text> m_LevelText;

    // Start, buy, weapons.
    std::array<Wiring, 3> m_Wirings{};
};

}  // namespace Tallowgate
