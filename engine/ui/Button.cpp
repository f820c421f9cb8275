/*
 * Raises the button's click event only after checking its own state and its parents' groups afresh
 * at the moment of the click.
 */
#include "engine/ui/Button.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Button::DeclareFields(FieldList<Button>& f)
{
    f.Add("m_Interactable", &Button::m_Interactable);
}

bool Button::IsInteractableNow() const
{
    if (!m_Interactable || !IsActiveAndEnabled()) {
        return false;
    }
    // The walk starts at the button's own object, so a group beside the button counts too; a
    // disabled group is passed over and locks nothing.
    for (const SceneObject* object = &GetObject(); object; object = object->Parent()) {
        if (const auto* group = object->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->Interactable()) {
            return false;
        }
    }
    return true;
}

void Button::OnPointerClick(const PointerEvent&)
{
    if (IsInteractableNow()) {
        m_OnClick.Invoke();
    }
}

}  // namespace engine::ui
