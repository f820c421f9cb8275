/*
 * Gives a graphic its starting quad, its alpha multiplied by the node's: 0.5 under 0.5 gives 0.25.
 */
#include "engine/ui/Graphic.h"

namespace engine::ui {

UiQuad Graphic::BaseQuad(const UiNode& node) const
{
    UiQuad quad;
    quad.Rect = node.Rect;
    quad.Clip = node.Clip;
    quad.Color = m_Color;
    quad.Color.a *= node.Alpha;
    return quad;
}

}  // namespace engine::ui
