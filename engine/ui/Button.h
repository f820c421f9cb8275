// A pressable UI widget. The pointer router gives its object pointer down when a press
// starts on it, pointer up when that press ends, and a click only when the press also ends
// on it; a button that is not interactable (its own flag, or a canvas group above) gets none
// of these and lets no click through. The object needs a graphic (its own or a child's) that
// catches the pointer.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Component {
public:
    static void DeclareFields(FieldList<Button>& f);

    [[nodiscard]] bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    // Interactable, active and enabled, and allowed by every canvas group above.
    [[nodiscard]] bool IsInteractableNow() const;

    // Called on each click.
    [[nodiscard]] UiEvent& OnClick() { return m_OnClick; }

    void OnPointerClick(const PointerEvent& event) override;

private:
    bool m_Interactable = true;
    UiEvent m_OnClick;
};

}  // namespace engine::ui
