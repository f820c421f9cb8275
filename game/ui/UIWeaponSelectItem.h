// One entry of the weapons bag: a gun's icon and name on a background that marks the
// current gun, with the "new" badge of its button while the gun waits to be looked at.
// A tap hands the entry to whoever set OnSelectAction (the bag).
#pragma once

#include "game/ui/UINewButton.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Tallowgate {

class UIWeaponSelectItem final : public engine::Component {
public:
    using SelectAction = std::function<void(UIWeaponSelectItem&)>;
    // The name shown for a gun the gun table does not know.
    static constexpr const char* k_UnknownGunName = "-";

    static void DeclareFields(engine::FieldList<UIWeaponSelectItem>& f);

    [[nodiscard]] int GunId() const { return m_GunId; }
    // Sets the gun and shows its name and icon.
    void SetGunId(int gunId);
    [[nodiscard]] bool IsSelected() const { return m_IsSelected; }
    // Marks the entry as the current gun (or not) on its background.
    void SetIsSelected(bool selected);
    [[nodiscard]] const SelectAction& OnSelectAction() const { return m_OnSelectAction; }
    void SetOnSelectAction(SelectAction action) { m_OnSelectAction = std::move(action); }
    // Shows or hides the entry's "new" badge.
    void SetShowNewTag(bool show);

    // The name and icon of GunId from the gun table ("-" and no icon for an unknown gun).
    void SetUpGun();
    // The background of the selected or the normal entry.
    void UpdateStatus();
    // The entry was tapped: OnSelectAction(this entry), if set.
    void OnItemClicked();

    [[nodiscard]] engine::ui::Text* NameText() const { return m_NameText.Get(); }
    [[nodiscard]] engine::ui::Image* IconImage() const { return m_Image.Get(); }
    [[nodiscard]] engine::ui::Image* Background() const { return m_BgImage.Get(); }
    [[nodiscard]] UINewButton* Button() const { return m_Button.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::ui::Image> m_Image;
    engine::Ref<engine::ui::Text> m_NameText;
    std::string m_NormalBg;    // sprite names of the background
    std::string m_SelectedBg;

    engine::Ref<engine::ui::Image> m_BgImage;  // on the entry's own object
    engine::Ref<UINewButton> m_Button;         // on the entry's own object
    int m_GunId = 0;
    bool m_IsSelected = false;
    SelectAction m_OnSelectAction;
    std::size_t m_ClickAction = 0;
    bool m_ClickWired = false;
};

}  // namespace Tallowgate
