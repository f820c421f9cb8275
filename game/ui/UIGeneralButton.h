// The game's button: press feedback (it shrinks while held), a click callback that screens
// set while they are shown, and show, hide, scale and fade helpers for screens and content.
// It stands on an engine button on the same object (added when the object has none).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

namespace Tallowgate {

class UIGeneralButton : public engine::Component {
public:
    using ClickCallback = std::function<void()>;

    template <class Self>
    static void DeclareBaseFields(engine::FieldList<Self>& f)
    {
        f.Add("m_Interactable", &UIGeneralButton::m_Interactable);
    }
    static void DeclareFields(engine::FieldList<UIGeneralButton>& f) { DeclareBaseFields(f); }

    // Whether presses and clicks count; also sets the engine button's flag.
    [[nodiscard]] bool Interactive() const { return m_Interactable; }
    void SetInteractive(bool interactive);
    // Called on each click; screens set it when they are shown and clear it when hidden.
    [[nodiscard]] const ClickCallback& OnClicked() const { return m_OnClicked; }
    void SetOnClicked(ClickCallback callback) { m_OnClicked = std::move(callback); }

    // Activates / deactivates the button's object.
    void Show();
    void Hide();
    // Shows the button and grows it from nothing over `duration` seconds.
    void ScaleIn(float duration);
    // Shrinks the button to nothing over `duration` seconds, then hides it.
    void ScaleOut(float duration);
    // Shows the button and fades it in over `duration` seconds.
    void FadeIn(float duration);
    // Fades the button out over `duration` seconds, then hides it.
    void FadeOut(float duration);

    // What a click does: calls OnClicked when it is set.
    virtual void ClickAction();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

protected:
    // The engine button on this object (found when the component is created).
    engine::Ref<engine::ui::Button> m_Button;

private:
    void RestoreScale();
    void StartShowTween(engine::Tween tween);
    // The canvas group the fades work on, added when the object has none.
    [[nodiscard]] engine::ui::CanvasGroup& FadeGroup();

    bool m_Interactable = true;
    ClickCallback m_OnClicked;
    bool m_Pressed = false;      // shrunk by a press that has not ended yet
    engine::Tween m_ShowTween;   // the running scale or fade of ScaleIn/Out, FadeIn/Out
};

}  // namespace Tallowgate
