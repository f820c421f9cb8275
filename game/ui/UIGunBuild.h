// The workshop screen over the turntable: the level about to be played ("Level 3") at the
// top; the buy button with its purchase counter (crates bought so far out of the count that
// raises the crate level); the weapons button, shown from the second unlocked gun, which
// opens the weapons bag; and the start button at the bottom, which begins the run
// (StartRunEvent). The money panel is a view of its own that the game flow shows beside
// this one. Each showing wires the buttons afresh and reads the progress records.
//
// On the first two game levels a guide leads the player: a pulsing ring (UIGuideWave) over
// the button to press, and a pointer hand gliding from the crate to drag to where it goes.
//   level 1: Level1Buy (ring over BUY) -> a buy click -> Level1Equip (the hand from the crate
//            in the grid's first cell to the gun's first slot) -> that slot filled ->
//            Level1Start (ring over START) -> a start click -> NoneGuide
//   level 2: Level2Buy (ring over BUY) -> a buy click -> Level2Merge (the hand from the
//            first slot to the crate in the first cell) -> the first slot emptied -> NoneGuide
// A buy click advances the guide even when the money does not cover the price; with a full
// grid it does nothing. Each showing checks the guide again: level 1 and 2 (re)start their
// guide, later levels keep whatever state it had. The steps that wait for a drag look again
// every 30th frame while the screen is shown.
#pragma once

#include "game/ui/UIBuyCounter.h"
#include "game/ui/UIBuyCrateButton.h"
#include "game/ui/UIGeneralButton.h"
#include "game/ui/UIGuideWave.h"
#include "game/ui/UINewButton.h"
#include "game/ui/UIView.h"

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/StateMachine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Tallowgate {

class GunBuilder;
class SupplySaveData;

// The steps of the guide on the first two game levels.
enum class GuideStates {
    NoneGuide = 0,    // no guide shown
    Level1Buy = 1,    // game level 1: press the buy button
    Level1Equip = 2,  // game level 1: drag the bought crate onto the gun's first slot
    Level1Start = 3,  // game level 1: press start
    Level2Buy = 4,    // game level 2: press the buy button
    Level2Merge = 5,  // game level 2: drag the fitted crate onto the equal crate on the grid
};

class UIGunBuild final : public UIView {
public:
    // The guide's steps that wait for a drag look again on every frame count divisible by this.
    static constexpr std::uint64_t k_GuideCheckFrames = 30;
    // One glide of the pointer hand, from the crate to where it goes.
    static constexpr float k_PointerGlideSeconds = 2.0f;

    UIGunBuild();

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

    // The guide at game level 1 or 2 goes to its first step (skipping steps already done);
    // at other levels it keeps its state. Run on every showing.
    void CheckGuide();
    // The gun's first slot holds a crate.
    [[nodiscard]] bool CheckBarrelEquipped() const;
    // A level-1 crate lies in the grid's first cell and another is fitted in the first slot.
    [[nodiscard]] bool CheckLevel2Merge() const;
    [[nodiscard]] GuideStates CurrentGuide() const;
    // Where the pointer glide starts and ends, in the pointer's canvas units (its parent's
    // top left as origin); unset while the pointer does not glide.
    [[nodiscard]] const std::optional<std::pair<glm::vec2, glm::vec2>>& PointerGlide() const { return m_PointerGlide; }
    // A window pixel in canvas units of the guide markers' parent (their anchor point).
    [[nodiscard]] glm::vec2 GuideCanvasPoint(glm::vec2 pixel) const;

    [[nodiscard]] UIGeneralButton* StartButton() const { return m_StartButton.Get(); }
    [[nodiscard]] UIBuyCrateButton* BuyButton() const { return m_BuyButton.Get(); }
    [[nodiscard]] UIBuyCounter* BuyCounter() const { return m_BuyCounter.Get(); }
    [[nodiscard]] UINewButton* WeaponsButton() const { return m_WeaponsButton.Get(); }
    [[nodiscard]] engine::ui::Text* LevelText() const { return m_LevelText.Get(); }
    [[nodiscard]] UIGuideWave* GuideWave() const { return m_GuideWave.Get(); }
    [[nodiscard]] engine::ui::RectTransform* GuidePointer() const { return m_GuidePointer.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // One button's click action, added while the screen is shown.
    struct Wiring {
        engine::Ref<UIGeneralButton> Button;
        std::size_t Action = 0;
        bool Wired = false;
    };
    [[nodiscard]] SupplySaveData* Supply() const;

    // The guide's state handlers, bound by name to the guide's machine.
    void NoneGuide_Enter();
    void Level1Buy_Enter();
    void Level1Equip_Enter();
    void Level1Equip_Update();
    void Level1Start_Enter();
    void Level2Buy_Enter();
    void Level2Merge_Enter();
    void Level2Merge_Update();

    [[nodiscard]] static GunBuilder* CurrentGunBuilder();
    [[nodiscard]] static bool AnyItemExists();
    // The ring shown over `button`, or hidden (for a null button too).
    void ShowWaveAt(const UIGeneralButton* button);
    void HideWave();
    void SetPointerShown(bool shown);
    // The pointer hand glides from the screen point of `from` to that of `to`, over and over.
    void GlidePointer(const glm::vec3& from, const glm::vec3& to);
    // Any glide is stopped where it ends.
    void StopPointer();

    engine::Ref<UIGeneralButton> m_StartButton;
    engine::Ref<UIBuyCrateButton> m_BuyButton;
    engine::Ref<UIBuyCounter> m_BuyCounter;
    engine::Ref<UINewButton> m_WeaponsButton;
    engine::Ref<engine::ui::Text> m_LevelText;
    engine::Ref<UIGuideWave> m_GuideWave;
    engine::Ref<engine::ui::RectTransform> m_GuidePointer;

    engine::StateMachine<GuideStates, 6> m_GuideStateMachine;
    engine::Tween m_PointerTween;
    std::optional<std::pair<glm::vec2, glm::vec2>> m_PointerGlide;

    // Start, buy, weapons.
    std::array<Wiring, 3> m_Wirings{};
};

}  // namespace Tallowgate
