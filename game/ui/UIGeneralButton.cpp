// Press feedback, click wiring and the show and hide animations of the game's button.
#include "game/ui/UIGeneralButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace Tallowgate {

namespace {
constexpr float k_PressedScale = 0.9f;
}

void UIGeneralButton::Awake()
{
    // The game's button always stands on an engine button; one is added where content forgot it.
    engine::ui::Button* button = GetComponent<engine::ui::Button>();
    if (!button) {
        button = &GetObject().AddComponent<engine::ui::Button>();
    }
    m_Button = button;
}

bool UIGeneralButton::Interactive() const
{
    const engine::ui::Button* button = m_Button.Get();
    return button && button->Interactable();
}

void UIGeneralButton::SetInteractive(bool interactive)
{
    if (engine::ui::Button* button = m_Button.Get()) {
        button->SetInteractable(interactive);
    }
}

void UIGeneralButton::ClickAction()
{
    m_ClickActions.Invoke();
}

void UIGeneralButton::OnPointerClick(const engine::PointerEvent&)
{
    // A receiver before this one on the object may have locked the button in this click.
    const engine::ui::Button* button = m_Button.Get();
    if (button && button->IsInteractableNow()) {
        ClickAction();
    }
}

void UIGeneralButton::OnPointerDown(const engine::PointerEvent&)
{
    const engine::ui::Button* button = m_Button.Get();
    if (!button || !button->Interactable()) {
        return;
    }
    GetTransform().SetLocalScale(glm::vec3(k_PressedScale));
    m_Pressed = true;
}

void UIGeneralButton::OnPointerUp(const engine::PointerEvent&)
{
    // A press that shrank the button always gives its size back, even when a screen locked
    // the button while it was held; otherwise it would stay small for good.
    const engine::ui::Button* button = m_Button.Get();
    if (m_Pressed || (button && button->Interactable())) {
        RestoreScale();
    }
}

void UIGeneralButton::OnDisable()
{
    // A button hidden while held never hears the release: it comes back at its full size.
    if (m_Pressed) {
        RestoreScale();
    }
}

void UIGeneralButton::RestoreScale()
{
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    m_Pressed = false;
}

void UIGeneralButton::Show()
{
    GetObject().SetActive(true);
}

void UIGeneralButton::Hide()
{
    GetObject().SetActive(false);
}

void UIGeneralButton::StartShowTween(engine::Tween tween)
{
    // Only the latest show or hide counts: an earlier hide must not finish after a show.
    // The tween is guarded by this component too, as its callback calls back into it.
    m_ShowTween.Kill();
    m_ShowTween = tween.SetTarget(engine::TweenTarget::Of(*this));
}

engine::ui::CanvasGroup& UIGeneralButton::FadeGroup()
{
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) {
        return *group;
    }
    return GetObject().AddComponent<engine::ui::CanvasGroup>();
}

void UIGeneralButton::ScaleIn(float duration)
{
    Show();
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    StartShowTween(tweens.Scale(GetTransform(), 1.0f, duration).SetEase(engine::Ease::InSine));
}

void UIGeneralButton::ScaleOut(float duration)
{
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    StartShowTween(tweens.Scale(GetTransform(), 0.0f, duration).SetEase(engine::Ease::InSine).OnComplete([this] {
        Hide();
    }));
}

void UIGeneralButton::FadeIn(float duration)
{
    Show();
    engine::ui::CanvasGroup& group = FadeGroup();
    group.SetAlpha(0.0f);
    StartShowTween(engine::ui::UiTweens::Fade(engine::TweenSystem::Of(GetWorld()), group, 1.0f, duration));
}

void UIGeneralButton::FadeOut(float duration)
{
    engine::Tween tween = engine::ui::UiTweens::Fade(engine::TweenSystem::Of(GetWorld()), FadeGroup(), 0.0f, duration);
    StartShowTween(tween.OnComplete([this] { GetObject().SetActive(false); }));
}

}  // namespace Tallowgate
