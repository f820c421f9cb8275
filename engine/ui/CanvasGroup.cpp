/*
 * Lists the group's fields by name for FieldList and holds an alpha given to SetAlpha to 0..1, so
 * 1.2 becomes 1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/FieldList.h"

#include <algorithm>

namespace engine::ui {

void CanvasGroup::DeclareFields(FieldList<CanvasGroup>& f)
{
    f.Add("m_Alpha", &CanvasGroup::m_Alpha)
        .Add("m_Interactable", &CanvasGroup::m_Interactable)
        .Add("m_BlocksPointer", &CanvasGroup::m_BlocksPointer);
}

void CanvasGroup::SetAlpha(float alpha)
{
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace engine::ui
