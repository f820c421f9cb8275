// The result screen's entrance, its reward text and the one claim per showing.
#include "game/ui/UIGameOver.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIGeneralButton.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Tallowgate {

// Runs a result screen through repeated showings. Show stops old tweens, clears the claim flag,
// resets the look, writes the reward and starts the entrance; a click then pays, broadcasts and
// starts a fade that ends in Hide. The reward has to be set before Show, because the text is
// written only there. Awake finds the canvas groups that the reset and the fades work on, and the
// click action is attached only between OnEnable and OnDisable.
void UIGameOver::DeclareFields(engine::FieldList<UIGameOver>& f)
{
    f.Add("m_ShineTransform", &UIGameOver::m_ShineTransform)
        .Add("m_RewardGroup", &UIGameOver::m_RewardGroup)
        .Add("m_MoneyText", &UIGameOver::m_MoneyText)
        .Add("m_ClaimButton", &UIGameOver::m_ClaimButton);
}

engine::ui::CanvasGroup& UIGameOver::GroupOf(engine::SceneObject& object)
{
    if (auto* group = object.GetComponent<engine::ui::CanvasGroup>()) {
        return *group;
    }
    return object.AddComponent<engine::ui::CanvasGroup>();
}

void UIGameOver::Awake()
{
    m_ScreenGroup = &GroupOf(GetObject());
    if (UIGeneralButton* button = m_ClaimButton.Get()) {
        m_ClaimButtonGroup = &GroupOf(button->GetObject());
    } else {
        spdlog::warn("UIGameOver on \"{}\": no m_ClaimButton is set, so the reward cannot be claimed",
                     GetObject().Name());
    }
}

void UIGameOver::OnEnable()
{
    // m_ClaimWired keeps a repeated enable from adding a second action, and the stored id is what
    // OnDisable needs to remove this one.
    if (UIGeneralButton* button = m_ClaimButton.Get(); button && !m_ClaimWired) {
        m_ClaimAction = button->AddClickAction([this] { ClaimButtonClicked(); });
        m_ClaimWired = true;
    }
}

void UIGameOver::OnDisable()
{
    if (UIGeneralButton* button = m_ClaimButton.Get(); button && m_ClaimWired) {
        button->RemoveClickAction(m_ClaimAction);
    }
    // Cleared even when the button is gone, so the next enable can attach again.
    m_ClaimWired = false;
}

void UIGameOver::Reset()
{
    if (engine::ui::RectTransform* shine = m_ShineTransform.Get()) {
        shine->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    if (engine::ui::CanvasGroup* reward = m_RewardGroup.Get()) {
        reward->SetAlpha(0.0f);
    }
    if (engine::ui::CanvasGroup* claim = m_ClaimButtonGroup.Get()) {
        claim->SetAlpha(0.0f);
    }
    if (engine::ui::CanvasGroup* screen = m_ScreenGroup.Get()) {
        // Undoes FadeOut, which leaves the screen at alpha 0 and not interactable; without this a
        // second showing would be invisible and dead to clicks.
        screen->SetAlpha(1.0f);
        screen->SetInteractable(true);
    }
}

void UIGameOver::Show()
{
    UIView::Show();
    // A showing starts afresh: an entrance or fade-out still running from the last one stops.
    m_Entrance.Kill();
    m_Exit.Kill();
    m_Claimed = false;
    // Comes after the kills, or a tween still running could write over the reset values.
    Reset();
    if (engine::ui::Text* text = m_MoneyText.Get()) {
        text->SetText(std::to_string(m_RewardMoney));
    }
    PlayEntrance();
}

void UIGameOver::PlayEntrance()
{
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // With the default times the shine runs from 0 to 0.5 s, the reward from 0.5 to 1.0 and the
    // claim button from 1.0 to 1.5.
    m_Entrance = tweens.CreateSequence(engine::TweenTarget::Of(*this));
    if (engine::ui::RectTransform* shine = m_ShineTransform.Get()) {
        m_Entrance.Append(tweens.Scale(shine->GetTransform(), 1.0f, k_ShineSeconds).SetEase(engine::Ease::OutBack));
    } else {
        m_Entrance.AppendInterval(k_ShineSeconds);  // the steps after it keep their time
    }
    if (engine::ui::CanvasGroup* reward = m_RewardGroup.Get()) {
        m_Entrance.Append(engine::ui::UiTweens::Fade(tweens, *reward, 1.0f, k_RewardFadeSeconds));
    } else {
        m_Entrance.AppendInterval(k_RewardFadeSeconds);
    }
    // The last step needs no interval in its place, as nothing after it depends on the time.
    if (engine::ui::CanvasGroup* claim = m_ClaimButtonGroup.Get()) {
        m_Entrance.Append(engine::ui::UiTweens::Fade(tweens, *claim, 1.0f, k_ClaimFadeSeconds));
    }
}

void UIGameOver::ClaimButtonClicked()
{
    if (m_Claimed) {
        spdlog::debug("UIGameOver: the reward of this level was claimed already; the click pays nothing");
        return;
    }
    // Set before the payout and the broadcast, so a call that comes back here from either one pays
    // nothing.
    m_Claimed = true;
    Inventory::Instance().ClaimLevelReward();
    EventManager::Instance().Broadcast(NextLevelEvent{});
    // The workshop may have replaced this screen during the broadcast; else it fades away.
    if (IsShown()) {
        FadeOut();
    }
}

void UIGameOver::FadeOut()
{
    engine::ui::CanvasGroup* screen = m_ScreenGroup.Get();
    // With no group to fade, the screen closes at once instead of staying open.
    if (screen == nullptr) {
        Hide();
        return;
    }
    screen->SetInteractable(false);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // Hide waits for the end of the 0.3 s fade. The tween is kept in m_Exit so that Show can stop
    // it before it hides a new showing.
    m_Exit = engine::ui::UiTweens::Fade(tweens, *screen, 0.0f, k_ExitSeconds)
                 .SetTarget(engine::TweenTarget::Of(*this))
                 .OnComplete([this] { Hide(); });
}

}  // namespace Tallowgate
