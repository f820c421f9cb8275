// The game's button: press feedback (it shrinks while held), a list of click actions that
// screens add while they are shown, and show, hide, scale and fade helpers for screens and
// content. It stands on an engine button on the same object (added when the object has
// none), whose interactable flag it uses, and takes its clicks straight from the pointer
// router; it never touches the engine button's own click listeners.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEvent.h"

#include <cstddef>
#include <functional>

namespace Tallowgate {

class UIGeneralButton : public engine::Component {
public:
    using Action = std::function<void()>;
    using ActionId = std::size_t;

    // Its one editor value, whether it takes presses, is the engine button's m_Interactable.
    static void DeclareFields(engine::FieldList<UIGeneralButton>&) {}

    // Whether presses and clicks count: the engine button's interactable flag.
    [[nodiscard]] bool Interactive() const;
    void SetInteractive(bool interactive);
    // Adds what a click does, after the actions already there; screens add theirs when they
    // are shown and remove them with the returned id when hidden.
    ActionId AddClickAction(Action action) { return m_ClickActions.AddListener(std::move(action)); }
    void RemoveClickAction(ActionId id) { m_ClickActions.RemoveListener(id); }
    [[nodiscard]] std::size_t ClickActionCount() const { return m_ClickActions.ListenerCount(); }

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

    // What a click does: runs the click actions in the order they were added. A derived
    // button that does more overrides it.
    virtual void ClickAction();

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    // The router delivers a click only while the engine button is interactable.
    void OnPointerClick(const engine::PointerEvent& event) override;

protected:
    // The engine button on this object (found when the component is created).
    engine::Ref<engine::ui::Button> m_Button;

private:
    void RestoreScale();
    void StartShowTween(engine::Tween tween);
    // The canvas group the fades work on, added when the object has none.
    [[nodiscard]] engine::ui::CanvasGroup& FadeGroup();

    engine::ui::UiEvent m_ClickActions;
    bool m_Pressed = false;      // shrunk by a press that has not ended yet
    engine::Tween m_ShowTween;   // the running scale or fade of ScaleIn/Out, FadeIn/Out
};

}  // namespace Tallowgate
