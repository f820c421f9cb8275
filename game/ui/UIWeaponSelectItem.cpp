// A weapons bag entry: its gun's face, its marks and its tap.
#include "game/ui/UIWeaponSelectItem.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "game/data/DataManager.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

// Presents one gun as a tappable entry. Awake caches the image and button on the entry's own
// object, which the tap wiring and the two marks then rely on. SetGunId looks the gun up for its
// name and icon, while selection and badge are set separately by the owner. A tap passes from the
// button through OnItemClicked to the owner's callback.
void UIWeaponSelectItem::DeclareFields(engine::FieldList<UIWeaponSelectItem>& f)
{
    // The background image and the button are not declared here because Awake finds them on the
    // object itself.
    f.Add("m_Image", &UIWeaponSelectItem::m_Image)
        .Add("m_NameText", &UIWeaponSelectItem::m_NameText)
        .Add("m_NormalBg", &UIWeaponSelectItem::m_NormalBg)
        .Add("m_SelectedBg", &UIWeaponSelectItem::m_SelectedBg);
}

void UIWeaponSelectItem::Awake()
{
    m_BgImage = GetComponent<engine::ui::Image>();
    m_Button = GetComponent<UINewButton>();
    if (!m_Button) {
        spdlog::warn("UIWeaponSelectItem on \"{}\": the entry has no UINewButton, so it cannot be picked",
                     GetObject().Name());
    }
}

void UIWeaponSelectItem::OnEnable()
{
    // The flag keeps the entry from adding a second click action while one is still registered.
    if (UINewButton* button = m_Button.Get(); button && !m_ClickWired) {
        m_ClickAction = button->AddClickAction([this] { OnItemClicked(); });
        m_ClickWired = true;
    }
}

void UIWeaponSelectItem::OnDisable()
{
    if (UINewButton* button = m_Button.Get(); button && m_ClickWired) {
        button->RemoveClickAction(m_ClickAction);
    }
    // Cleared even if the button is gone, so the next enable can wire a button again.
    m_ClickWired = false;
}

void UIWeaponSelectItem::SetGunId(int gunId)
{
    m_GunId = gunId;
    SetUpGun();
}

void UIWeaponSelectItem::SetIsSelected(bool selected)
{
    // Stored first, because UpdateStatus picks the sprite from this member.
    m_IsSelected = selected;
    UpdateStatus();
}

void UIWeaponSelectItem::SetShowNewTag(bool show)
{
    if (UINewButton* button = m_Button.Get()) {
        button->SetHasNew(show);
    }
}

void UIWeaponSelectItem::SetUpGun()
{
    const DataManager* data = DataManager::Instance();
    // Empty both for an unknown id and when there is no DataManager; a found gun therefore implies
    // that data is not null, which the icon lookup below depends on.
    const auto gun = data ? data->FindGunData(m_GunId) : std::nullopt;
    if (!gun) {
        spdlog::warn("UIWeaponSelectItem: the gun table has no gun {}; its entry shows \"{}\"", m_GunId,
                     k_UnknownGunName);
    }
    if (engine::ui::Text* name = m_NameText.Get()) {
        name->SetText(gun ? gun->Name : std::string(k_UnknownGunName));
    }
    if (engine::ui::Image* icon = m_Image.Get()) {
        icon->SetSprite(gun ? data->GetGunSprite(m_GunId) : nullptr);
    }
}

void UIWeaponSelectItem::UpdateStatus()
{
    if (engine::ui::Image* background = m_BgImage.Get()) {
        background->SetSprite(m_IsSelected ? m_SelectedBg : m_NormalBg);
    }
}

void UIWeaponSelectItem::OnItemClicked()
{
    if (m_OnSelectAction) {
        m_OnSelectAction(*this);
    }
}

}  // namespace Tallowgate
