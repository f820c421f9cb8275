// The base of everything the UI draws (images, raw images, text): a colour and whether it
// catches the pointer. Each frame that is drawn, a graphic adds its quads to the draw list
// for the node the UI walk found it at.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTree.h"

#include <glm/glm.hpp>

namespace engine::ui {

class Graphic : public Component {
public:
    template <class Self>
    static void DeclareBaseFields(FieldList<Self>& f)
    {
        f.Add("m_Color", &Graphic::m_Color).Add("m_RaycastTarget", &Graphic::m_RaycastTarget);
    }

    [[nodiscard]] const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    // Whether the pointer stops at this graphic (and so at the widget it belongs to).
    [[nodiscard]] bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

    // Adds this graphic's quads for its place in the UI.
    virtual void Populate(const UiNode& node, UiDrawList& list) = 0;

protected:
    // A quad covering the node's rectangle in this graphic's colour, faded by the groups above.
    [[nodiscard]] UiQuad BaseQuad(const UiNode& node) const;

private:
    glm::vec4 m_Color{1.0f};
    bool m_RaycastTarget = true;
};

}  // namespace engine::ui
