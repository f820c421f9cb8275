/*
 * Filters quads on entry; one that is only partly clipped is stored uncut.
 */
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

void UiDrawList::Add(const UiQuad& quad)
{
    if (quad.Color.a <= 0.0f || quad.Rect.IsEmpty() || quad.Rect.Intersect(quad.Clip).IsEmpty()) {
        return;
    }
    m_Quads.push_back(quad);
}

}  // namespace engine::ui
