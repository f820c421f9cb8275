// The result screen at the end of a level: the run's reward behind a shine, played in with a
// short entrance (the shine pops out, then the reward fades in, then the claim button), and
// the claim button that pays the reward into the balance and asks for the next level. Each
// showing pays at most once: a second click, or one while the screen fades out, pays nothing.
#pragma once

#include "game/ui/UIGeneralButton.h"
#include "game/ui/UIView.h"

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <cstdint>

namespace Tallowgate {

class UIGameOver final : public UIView {
public:
    // The entrance, one step after the other (1.5 s in all).
    static constexpr float k_ShineSeconds = 0.5f;
    static constexpr float k_RewardFadeSeconds = 0.5f;
    static constexpr float k_ClaimFadeSeconds = 0.5f;
    // The screen fades out this fast once the reward is claimed.
    static constexpr float k_ExitSeconds = 0.3f;

    static void DeclareFields(engine::FieldList<UIGameOver>& f);

    // Shows the screen from its reset state with the reward as it is now, and plays the
    // entrance. Each showing can be claimed once.
    void Show() override;
    // Shine at scale 0, reward and claim button transparent, the screen itself opaque.
    void Reset();
    // Pays the run's reward (once per showing), asks for the next level (NextLevelEvent) and
    // fades the screen out.
    void ClaimButtonClicked();

    // The reward the screen shows at its next Show; the run economy writes it.
    [[nodiscard]] std::int64_t RewardMoney() const { return m_RewardMoney; }
    void SetRewardMoney(std::int64_t money) { m_RewardMoney = money; }
    // Whether this showing was claimed already.
    [[nodiscard]] bool Claimed() const { return m_Claimed; }

    [[nodiscard]] engine::ui::Text* MoneyText() const { return m_MoneyText.Get(); }
    [[nodiscard]] UIGeneralButton* ClaimButton() const { return m_ClaimButton.Get(); }
    [[nodiscard]] engine::ui::CanvasGroup* ClaimButtonGroup() const { return m_ClaimButtonGroup.Get(); }
    [[nodiscard]] engine::ui::CanvasGroup* RewardGroup() const { return m_RewardGroup.Get(); }
    [[nodiscard]] engine::ui::RectTransform* ShineTransform() const { return m_ShineTransform.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayEntrance();
    void FadeOut();
    // The canvas group on `object`, added when it has none.
    static engine::ui::CanvasGroup& GroupOf(engine::SceneObject& object);

    engine::Ref<engine::ui::RectTransform> m_ShineTransform;
    engine::Ref<engine::ui::CanvasGroup> m_RewardGroup;
    engine::Ref<engine::ui::Text> m_MoneyText;
    engine::Ref<UIGeneralButton> m_ClaimButton;
    engine::Ref<engine::ui::CanvasGroup> m_ClaimButtonGroup;  // on the claim button's object
    engine::Ref<engine::ui::CanvasGroup> m_ScreenGroup;       // on the screen's own object
    std::int64_t m_RewardMoney = 0;

    engine::Sequence m_Entrance;
    engine::Tween m_Exit;
    bool m_Claimed = false;
    std::size_t m_ClaimAction = 0;
    bool m_ClaimWired = false;
};

}  // namespace Tallowgate
