// The weapon unlock screen, shown after a run that reached the prize with a next gun: the
// gun just won pops in before a turning shine, with its name, and a comparison of its
// damage, fire rate, range and income with the current gun's. Its claim button records the
// unlock and hands back to the game flow (GameOverEvent, then the run's result), once per
// showing. The unlock is written at the claim, not at the showing, so a game killed before
// the claim offers the same gun again instead of skipping it.
#pragma once

#include "game/data/GunData.h"
#include "game/ui/UIGeneralButton.h"
#include "game/ui/UIUnlockPerformanceCell.h"
#include "game/ui/UIView.h"

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Tallowgate {

class UIUnlockWeapon final : public UIView {
public:
    // The entrance: the screen pops in; after a pause the shine starts turning, the gun pops
    // in and fades up, and after another pause the comparison pops in.
    static constexpr float k_PopSeconds = 0.3f;
    static constexpr float k_ShineDelaySeconds = 0.3f;
    static constexpr float k_ShineTurnSeconds = 10.0f;  // one whole turn
    static constexpr float k_GunPopSeconds = 0.5f;
    static constexpr float k_GunFadeSeconds = 0.3f;
    static constexpr float k_PanelDelaySeconds = 0.2f;
    static constexpr float k_PanelPopSeconds = 0.5f;
    // A stat of a gun the gun table does not know.
    static constexpr const char* k_NoValue = "-";

    static void DeclareFields(engine::FieldList<UIUnlockWeapon>& f);

    // What a comparison row of `type` shows for `gun`: the stat's decimal text, the income
    // as "x1.5", or "-" when there is no gun.
    [[nodiscard]] static std::string ComparisonText(UIUnlockPerformanceCell::WeaponPerformanceType type,
                                                    const std::optional<GunData>& gun);

    // Presents gun `gunId` against the current gun and shows the screen. A gun the table
    // does not know skips the screen: the game flow goes on at once (GameOverEvent).
    void ShowUnlockWeapon(int gunId);
    // Activates the screen and plays its entrance from the start.
    void Show() override;
    // Shrinks the screen away, then deactivates it.
    void Hide() override;
    // Records the unlock, closes the screen and hands back to the game flow; once per showing.
    void OnClaimButtonClicked();

    [[nodiscard]] int GunId() const { return m_GunId; }
    [[nodiscard]] bool Claimed() const { return m_Claimed; }
    // Whether the shine's endless turn is running.
    [[nodiscard]] bool ShineTurning() const { return m_ShineTurn.IsPlaying(); }
    [[nodiscard]] engine::ui::Text* WeaponNameText() const { return m_WeaponNameText.Get(); }
    [[nodiscard]] engine::ui::RawImage* ShineImage() const { return m_ShineImage.Get(); }
    [[nodiscard]] engine::ui::Image* WeaponImage() const { return m_WeaponImage.Get(); }
    [[nodiscard]] engine::ui::RectTransform* PerformanceTransform() const { return m_PerformanceTransform.Get(); }
    [[nodiscard]] UIGeneralButton* ClaimButton() const { return m_ClaimButton.Get(); }
    [[nodiscard]] std::vector<UIUnlockPerformanceCell*> PerformanceCells() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlayEntrance();
    void StartShine();
    // Shows the frame of the shine's strip that matches its turn (see m_ShineFrames).
    void ShowShineFrame();

    engine::Ref<engine::ui::Text> m_WeaponNameText;
    engine::Ref<engine::ui::RawImage> m_ShineImage;
    engine::Ref<engine::ui::Image> m_WeaponImage;
    engine::Ref<engine::ui::RectTransform> m_PerformanceTransform;
    std::vector<engine::Ref<UIUnlockPerformanceCell>> m_PerformanceCells;
    engine::Ref<UIGeneralButton> m_ClaimButton;
    // The canvas draws no rotation, so the shine's turn is shown by its texture: a row of
    // m_ShineFrames pictures of the shine turned evenly through m_ShineRepeatDegrees (the
    // angle after which its rays look the same again). One frame shows it unturned.
    int m_ShineFrames = 1;
    float m_ShineRepeatDegrees = 360.0f;

    int m_GunId = 0;
    bool m_Claimed = false;
    bool m_Presented = false;  // shown by Show and not hidden since
    engine::Sequence m_Sequence;   // the entrance
    engine::Tween m_ShineTurn;     // endless while the screen is shown
    engine::Tween m_ScreenTween;   // the screen's pop in or shrink away
    std::size_t m_ClaimAction = 0;
    bool m_ClaimWired = false;
};

}  // namespace Tallowgate
