// Showing and hiding a screen is activating and deactivating its object.
#include "game/ui/UIView.h"

#include "engine/scene/SceneObject.h"

namespace Tallowgate {

void UIView::Show()
{
    GetObject().SetActive(true);
}

void UIView::Hide()
{
    GetObject().SetActive(false);
}

bool UIView::IsShown() const
{
    return GetObject().ActiveInHierarchy();
}

}  // namespace Tallowgate
