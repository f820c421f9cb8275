// Where a UI element sits in its parent's rectangle (all in canvas units, y down):
// - anchors: two points of the parent's rectangle, as fractions of it ((0,0) top left,
//   (1,1) bottom right); equal anchors pin the element to one point, spread anchors stretch it;
// - size delta: the element's size minus the distance between the anchors;
// - pivot: the point of the element (fractions of its own size) that sits at the anchored
//   position and that scaling turns around;
// - anchored position: the pivot's offset from the anchor point.
// The object's Transform adds to this: its local position (x, y) adds to the anchored
// position and its local scale (x, y) scales the element and its children about the pivot,
// so move, scale and punch tweens work on UI too. Rotation is not applied to UI.
#pragma once

#include "engine/input/ScreenRect.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

#include <glm/glm.hpp>

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    static void DeclareFields(FieldList<RectTransform>& f);

    [[nodiscard]] glm::vec2 AnchorMin() const { return m_AnchorMin; }
    [[nodiscard]] glm::vec2 AnchorMax() const { return m_AnchorMax; }
    [[nodiscard]] glm::vec2 Pivot() const { return m_Pivot; }
    [[nodiscard]] glm::vec2 SizeDelta() const { return m_SizeDelta; }
    [[nodiscard]] glm::vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchorMin(glm::vec2 anchor) { m_AnchorMin = anchor; }
    void SetAnchorMax(glm::vec2 anchor) { m_AnchorMax = anchor; }
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 pivot) { m_Pivot = pivot; }
    void SetSizeDelta(glm::vec2 size) { m_SizeDelta = size; }
    void SetAnchoredPosition(glm::vec2 position) { m_AnchoredPosition = position; }
    // Anchors, pivot and size delta for an element that fills its parent with the given
    // margins (left, top, right, bottom) in canvas units.
    void Stretch(glm::vec4 margins = glm::vec4(0.0f));

    // The canvas this element is laid out on (the nearest enabled one above), or nullptr.
    [[nodiscard]] Canvas* GetCanvas() const;
    // The element's rectangle in window pixels for the current window; empty when it is not
    // below an enabled canvas.
    [[nodiscard]] ScreenRect GetScreenRect() const;
    // The element's size in canvas units, before any scale.
    [[nodiscard]] glm::vec2 RectSize() const;

private:
    glm::vec2 m_AnchorMin{0.5f, 0.5f};
    glm::vec2 m_AnchorMax{0.5f, 0.5f};
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec2 m_SizeDelta{100.0f, 100.0f};
    glm::vec2 m_AnchoredPosition{0.0f, 0.0f};
};

}  // namespace engine::ui
