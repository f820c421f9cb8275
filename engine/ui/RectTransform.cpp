/*
 * Stores how a widget is placed against its parent and reports the outcome. The setters only
 * change stored values; the rectangle queries ask UiTree for the object's node at each call and
 * fall back to a default rectangle or zero size without one.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

void RectTransform::DeclareFields(FieldList<RectTransform>& f)
{
    f.Add("m_AnchorMin", &RectTransform::m_AnchorMin)
        .Add("m_AnchorMax", &RectTransform::m_AnchorMax)
        .Add("m_Pivot", &RectTransform::m_Pivot)
        .Add("m_SizeDelta", &RectTransform::m_SizeDelta)
        .Add("m_AnchoredPosition", &RectTransform::m_AnchoredPosition);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max)
{
    m_AnchorMin = min;
    m_AnchorMax = max;
}

void RectTransform::Stretch(glm::vec4 margins)
{
    m_AnchorMin = glm::vec2(0.0f);
    m_AnchorMax = glm::vec2(1.0f);
    m_Pivot = glm::vec2(0.5f);
    // Margins x 10 and z 30 give a size delta of -40 and a position of -10: in a parent 200 wide,
    // that is 10 to 170. The halved difference relies on the centred pivot.
    m_SizeDelta = -glm::vec2(margins.x + margins.z, margins.y + margins.w);
    m_AnchoredPosition = glm::vec2(margins.x - margins.z, margins.y - margins.w) * 0.5f;
}

Canvas* RectTransform::GetCanvas() const
{
    // Finds the nearest enabled canvas, starting with the object itself. That may be a nested
    // canvas, which CollectRoots would not return.
    for (SceneObject* object = &GetObject(); object; object = object->Parent()) {
        if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
            return canvas;
        }
    }
    return nullptr;
}

ScreenRect RectTransform::GetScreenRect() const
{
    const auto node = UiTree::NodeOf(GetObject());
    return node ? node->Rect : ScreenRect{};
}

glm::vec2 RectTransform::RectSize() const
{
    const auto node = UiTree::NodeOf(GetObject());
    return node ? node->LocalSize() : glm::vec2(0.0f);
}

}  // namespace engine::ui
