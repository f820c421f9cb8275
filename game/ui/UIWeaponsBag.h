// The weapons bag: slides up over the workshop screen when its weapons button is pressed,
// lists every unlocked gun in gun-table order (icon and name, the current one marked, the
// newly unlocked one with its badge), and loads the gun the player picks onto the turntable.
// It stays open after a pick; its close control slides it back down. It is shown by its own
// Show, outside the view manager's current view and history.
#pragma once

#include "game/ui/UIView.h"
#include "game/ui/UIWeaponSelectItem.h"

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <vector>

namespace Tallowgate {

class GunBuildSaveData;

class UIWeaponsBag final : public UIView {
public:
    // The slide: from this far below its rest position, up in k_SlideInSeconds, back down in
    // k_SlideOutSeconds.
    static constexpr float k_SlideDistance = 1500.0f;
    static constexpr float k_SlideInSeconds = 0.5f;
    static constexpr float k_SlideOutSeconds = 0.3f;

    static void DeclareFields(engine::FieldList<UIWeaponsBag>& f);

    // Opens the bag: it slides up from below. Opening it again while it slides starts the
    // slide afresh (the earlier one stops).
    void Show() override;
    // Slides the bag down; once down it is put back at rest and closed.
    void Hide() override;

    // One entry per unlocked gun, in gun-table order, replacing the entries there were.
    void SetUpItems();
    // The current and new marks of every entry from the gun record, which is then saved.
    void UpdateWeaponItems();
    // The player picked `item`: its gun becomes current (and, if it was the new one, is no
    // longer new, on this bag and on the workshop's weapons button) and is loaded onto the
    // turntable. Picking the current gun again reloads it.
    void OnSelectWeaponItem(UIWeaponSelectItem& item);
    // The close control.
    void OnCloseTapped();

    [[nodiscard]] std::vector<UIWeaponSelectItem*> Items() const;
    // The bag's rest position (where it stands when open).
    [[nodiscard]] glm::vec2 OriginAnchoredPosition() const { return m_OriginAnchoredPosition; }
    // Whether a slide in or out is running.
    [[nodiscard]] bool IsSliding() const { return m_Slide.IsPlaying(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] engine::ui::RectTransform* Rect() const;
    void SlideTo(float y, float seconds);
    // Where entry `index` stands in the content: rows of m_Columns, left to right.
    [[nodiscard]] glm::vec2 CellPosition(std::size_t index) const;

    engine::Ref<engine::ui::RectTransform> m_ContentTransform;
    engine::TemplateRef m_ItemTemplate;
    engine::Ref<UIGeneralButton> m_CloseButton;
    int m_Columns = 3;                 // entries per row
    glm::vec2 m_CellStep{320.0f, 360.0f};  // from one entry to the next, and one row to the next

    std::vector<engine::Ref<UIWeaponSelectItem>> m_Items;
    GunBuildSaveData* m_GunBuildSaveData = nullptr;  // owned by the save store, which outlives the UI
    glm::vec2 m_OriginAnchoredPosition{0.0f};
    engine::Tween m_Slide;
    bool m_Open = false;  // opened by Show and not closed since
    std::size_t m_CloseAction = 0;
    bool m_CloseWired = false;
};

}  // namespace Tallowgate
