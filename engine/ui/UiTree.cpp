#include "engine/ui/UiTree.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Window pixels of a local rectangle; a negative scale (a mirrored element) keeps the
// corners in order.
ScreenRect ToScreen(const UiNode& node)
{
    const glm::vec2 a = node.ToPixels(node.Min);
    const glm::vec2 b = node.ToPixels(node.Max);
    return {glm::min(a, b), glm::max(a, b)};
}

// Interaction is the button's own question (Button::IsInteractableNow); the walk needs
// only what decides drawing and hitting.
void ApplyGroupAndMask(UiNode& node, const SceneObject& object)
{
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        node.Alpha *= group->Alpha();
        node.BlocksPointer = node.BlocksPointer && group->BlocksPointer();
    }
    if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
        node.Clip = node.Clip.Intersect(node.Rect);
    }
}
}  // namespace

UiNode UiTree::RootNode(const Canvas& canvas)
{
    UiNode node;
    node.Object = &canvas.GetObject();
    const ScreenRect content = canvas.ContentRect();
    node.Min = content.Min;
    node.Max = content.Max;
    node.Scale = glm::vec2(canvas.ScaleFactor());
    node.Rect = ToScreen(node);
    node.Clip = canvas.PixelRect();
    ApplyGroupAndMask(node, *node.Object);
    return node;
}

UiNode UiTree::ChildNode(const UiNode& parent, SceneObject& child)
{
    UiNode node = parent;
    node.Object = &child;
    if (const auto* rect = child.GetComponent<RectTransform>()) {
        const glm::vec2 parentSize = parent.Max - parent.Min;
        const glm::vec2 anchorMin = parent.Min + rect->AnchorMin() * parentSize;
        const glm::vec2 anchorMax = parent.Min + rect->AnchorMax() * parentSize;
        const glm::vec2 size = glm::max(anchorMax - anchorMin + rect->SizeDelta(), glm::vec2(0.0f));
        const Transform& transform = child.GetTransform();
        const glm::vec2 pivot = anchorMin + (anchorMax - anchorMin) * rect->Pivot() + rect->AnchoredPosition() +
                                glm::vec2(transform.LocalPosition());
        const glm::vec2 scale(transform.LocalScale());
        node.Min = pivot - size * rect->Pivot();
        node.Max = node.Min + size;
        // The child's space is the parent's, scaled about the pivot.
        node.Scale = parent.Scale * scale;
        node.Offset = parent.Scale * pivot * (glm::vec2(1.0f) - scale) + parent.Offset;
    }
    node.Rect = ToScreen(node);
    ApplyGroupAndMask(node, child);
    return node;
}

std::optional<UiNode> UiTree::NodeOf(SceneObject& object)
{
    std::vector<SceneObject*> path;  // from the object up to, not including, the canvas's object
    const Canvas* canvas = nullptr;
    for (SceneObject* up = &object; up; up = up->Parent()) {
        if (const auto* found = up->GetComponent<Canvas>(); found && found->IsActiveAndEnabled()) {
            canvas = found;  // keep walking: the outermost canvas lays out the rest
        }
        path.push_back(up);
    }
    if (!canvas) {
        return std::nullopt;
    }
    while (!path.empty() && path.back() != &canvas->GetObject()) {
        path.pop_back();
    }
    path.pop_back();
    UiNode node = RootNode(*canvas);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        node = ChildNode(node, **it);
    }
    return node;
}

}  // namespace engine::ui
