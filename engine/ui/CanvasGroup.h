// Fades and locks a whole branch of the UI at once: its alpha, interactable and
// blocks-pointer settings apply to its object and everything below, multiplied (alpha) or
// combined (both flags must hold) with every group above. A branch that does not block the
// pointer lets presses through to whatever lies under it, the game included.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    static void DeclareFields(FieldList<CanvasGroup>& f);

    [[nodiscard]] float Alpha() const { return m_Alpha; }
    // Clamped to 0..1 (fade tweens with overshooting easings may ask for more).
    void SetAlpha(float alpha);
    [[nodiscard]] bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    [[nodiscard]] bool BlocksPointer() const { return m_BlocksPointer; }
    void SetBlocksPointer(bool blocks) { m_BlocksPointer = blocks; }

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksPointer = true;
};

}  // namespace engine::ui
