// The weapons bag's slide, its entries and the pick that loads a gun.
#include "game/ui/UIWeaponsBag.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"
#include "game/runner/GunLoadController.h"
#include "game/ui/UIGunBuild.h"
#include "game/ui/UIManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Tallowgate {

// Runs the bag as a sliding view over a list rebuilt from the save record. Show activates the
// object, whose enable step fetches the record and builds the entries, then slides it up; Hide
// slides it down and deactivates it on completion. A tapped entry calls back into
// OnSelectWeaponItem, which changes the record, refreshes and saves through UpdateWeaponItems, and
// then loads the gun. The slides share one tween handle, so starting one means stopping the last.
void UIWeaponsBag::DeclareFields(engine::FieldList<UIWeaponsBag>& f)
{
    f.Add("m_ContentTransform", &UIWeaponsBag::m_ContentTransform)
        .Add("m_ItemTemplate", &UIWeaponsBag::m_ItemTemplate)
        .Add("m_CloseButton", &UIWeaponsBag::m_CloseButton)
        .Add("m_Columns", &UIWeaponsBag::m_Columns)
        .Add("m_CellStep", &UIWeaponsBag::m_CellStep);
}

// ---------------------------------------------------------------------------------------
// Life cycle and the slide
// ---------------------------------------------------------------------------------------

void UIWeaponsBag::Awake()
{
    // The rest position is taken here, before a slide moves the bag; Show and Hide measure from it
    // rather than from wherever the bag currently stands.
    if (const engine::ui::RectTransform* rect = Rect()) {
        m_OriginAnchoredPosition = rect->AnchoredPosition();
    }
    if (!m_ContentTransform || !m_ItemTemplate) {
        spdlog::warn("UIWeaponsBag on \"{}\": m_ContentTransform or m_ItemTemplate is not set, so it lists no gun",
                     GetObject().Name());
    }
}

void UIWeaponsBag::OnEnable()
{
    if (UIGeneralButton* close = m_CloseButton.Get(); close && !m_CloseWired) {
        m_CloseAction = close->AddClickAction([this] { OnCloseTapped(); });
        m_CloseWired = true;
    }
    SaveManager* saves = SaveManager::Instance();
    // Must be set before SetUpItems, which lists nothing without the record.
    m_GunBuildSaveData = saves ? &saves->GetGunBuildSaveData() : nullptr;
    SetUpItems();
}

void UIWeaponsBag::OnDisable()
{
    if (UIGeneralButton* close = m_CloseButton.Get(); close && m_CloseWired) {
        close->RemoveClickAction(m_CloseAction);
    }
    m_CloseWired = false;
}

engine::ui::RectTransform* UIWeaponsBag::Rect() const
{
    return GetComponent<engine::ui::RectTransform>();
}

void UIWeaponsBag::SlideTo(float y, float seconds)
{
    engine::ui::RectTransform* rect = Rect();
    // The lambdas hold a Ref instead of the raw pointer, so a transform that disappears during the
    // slide is noticed: the getter then gives 0 and the setter does nothing.
    engine::Ref<engine::ui::RectTransform> target(rect);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    m_Slide = tweens
                  .To<float>([target] { return target ? target->AnchoredPosition().y : 0.0f; },
                             [target](float value) {
                                 if (engine::ui::RectTransform* r = target.Get()) {
                                     // Only y is animated; x is read back on every step and kept.
                                     r->SetAnchoredPosition({r->AnchoredPosition().x, value});
                                 }
                             },
                             y, seconds, engine::TweenTarget::Of(*this))
                  .SetEase(engine::Ease::InSine);
}

void UIWeaponsBag::Show()
{
    // Activation comes before the origin is read and the transform is moved, so the enable-time
    // setup has its turn first.
    GetObject().SetActive(true);
    m_Open = true;
    // Only the latest slide counts: a slide-out still running must not close the bag later.
    m_Slide.Kill();
    if (engine::ui::RectTransform* rect = Rect()) {
        // The canvas's y runs down the screen: below is a larger y.
        rect->SetAnchoredPosition(m_OriginAnchoredPosition + glm::vec2(0.0f, k_SlideDistance));
        // With a rest y of 200 the bag starts at 1700 and reaches 200 after half a second.
        SlideTo(m_OriginAnchoredPosition.y, k_SlideInSeconds);
    }
}

void UIWeaponsBag::Hide()
{
    m_Slide.Kill();
    // A bag that was never opened (the view manager hides every view at the start) closes
    // at once: nothing may stand over the screen for the length of a slide.
    const bool slides = m_Open && IsShown() && Rect() != nullptr;
    // Cleared only after the decision above has read it. A second Hide during the slide-out finds
    // it false and closes the bag at once; the position left halfway does not matter, since Show
    // sets the starting position anew.
    m_Open = false;
    if (!slides) {
        UIView::Hide();
        return;
    }
    SlideTo(m_OriginAnchoredPosition.y + k_SlideDistance, k_SlideOutSeconds);
    // The object stays active until the slide ends, so IsShown can still be true after Hide
    // returns. The rest position is restored before deactivation, leaving the closed bag where
    // Awake found it.
    m_Slide.OnComplete([this] {
        if (engine::ui::RectTransform* rect = Rect()) {
            rect->SetAnchoredPosition(m_OriginAnchoredPosition);
        }
        UIView::Hide();
    });
}

void UIWeaponsBag::OnCloseTapped()
{
    Hide();
}

// ---------------------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------------------

std::vector<UIWeaponSelectItem*> UIWeaponsBag::Items() const
{
    std::vector<UIWeaponSelectItem*> items;
    for (const auto& item : m_Items) {
        if (UIWeaponSelectItem* live = item.Get()) {
            items.push_back(live);
        }
    }
    return items;
}

glm::vec2 UIWeaponsBag::CellPosition(std::size_t index) const
{
    // At least one column, since zero would divide by zero below. With 3 columns and a step of
    // (320, 360), index 4 is column 1 of row 1 and gives (320, 360).
    const auto columns = static_cast<std::size_t>(std::max(m_Columns, 1));
    return {static_cast<float>(index % columns) * m_CellStep.x, static_cast<float>(index / columns) * m_CellStep.y};
}

void UIWeaponsBag::SetUpItems()
{
    for (const auto& item : m_Items) {
        if (UIWeaponSelectItem* live = item.Get()) {
            GetWorld().Destroy(live->GetObject());
        }
    }
    // Emptied before the loop because the list's size serves as the next cell index, and before
    // the early return so that a bag with a missing dependency shows no stale entries.
    m_Items.clear();
    engine::ui::RectTransform* content = m_ContentTransform.Get();
    const DataManager* data = DataManager::Instance();
    if (!content || !m_ItemTemplate || !data || !m_GunBuildSaveData) {
        return;
    }
    for (const int id : data->AllGunIds()) {
        if (!m_GunBuildSaveData->GetGunSaveData(id).Unlocked) {
            continue;
        }
        engine::SceneObject& object = engine::Instantiate(GetWorld(), *m_ItemTemplate, &content->GetObject());
        auto* item = object.GetComponent<UIWeaponSelectItem>();
        // Stops the whole loop, as the remaining guns would use the same template and fail the
        // same way.
        if (!item) {
            spdlog::error("UIWeaponsBag: the entry template \"{}\" has no UIWeaponSelectItem", m_ItemTemplate->name);
            GetWorld().Destroy(object);
            return;
        }
        if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) {
            // The offset is added to the template's own position, which thus places the first
            // cell. Counting listed entries rather than guns means locked guns leave no gaps.
            rect->SetAnchoredPosition(rect->AnchoredPosition() + CellPosition(m_Items.size()));
        }
        item->SetGunId(id);
        item->SetOnSelectAction([this](UIWeaponSelectItem& picked) { OnSelectWeaponItem(picked); });
        item->SetIsSelected(id == m_GunBuildSaveData->CurrentGunId);
        item->SetShowNewTag(id == m_GunBuildSaveData->NewUnlockedId);
        m_Items.emplace_back(item);
    }
}

void UIWeaponsBag::UpdateWeaponItems()
{
    if (!m_GunBuildSaveData) {
        return;
    }
    for (UIWeaponSelectItem* item : Items()) {
        item->SetIsSelected(item->GunId() == m_GunBuildSaveData->CurrentGunId);
        item->SetShowNewTag(item->GunId() == m_GunBuildSaveData->NewUnlockedId);
    }
    // This save also persists the CurrentGunId that OnSelectWeaponItem has just written, so the
    // record must be changed before this method is called.
    m_GunBuildSaveData->Save();
}

void UIWeaponsBag::OnSelectWeaponItem(UIWeaponSelectItem& item)
{
    // Compares addresses with the live list, so an entry that SetUpItems has already replaced is
    // ignored.
    const bool listed = std::any_of(m_Items.begin(), m_Items.end(),
                                    [&](const engine::Ref<UIWeaponSelectItem>& entry) { return entry.Get() == &item; });
    if (!listed || !m_GunBuildSaveData) {
        return;
    }
    const int gunId = item.GunId();
    m_GunBuildSaveData->CurrentGunId = gunId;
    if (gunId == m_GunBuildSaveData->NewUnlockedId) {
        // Comes before UpdateWeaponItems, which rereads NewUnlockedId to set the badges and then
        // saves the record.
        m_GunBuildSaveData->NewUnlockChecked();
        UIManager* ui = UIManager::Existing();
        if (UIGunBuild* workshop = ui ? ui->GetView<UIGunBuild>() : nullptr) {
            workshop->UpdateWeaponsStatus();
        }
    }
    UpdateWeaponItems();
    // Loading comes last, so the pick is recorded and marked even when there is no loader to
    // display it.
    if (GunLoadController* loader = GunLoadController::Instance()) {
        loader->LoadGun(gunId);
    } else {
        spdlog::warn("UIWeaponsBag: no gun loader, so gun {} is current but not on the turntable", gunId);
    }
}

}  // namespace Tallowgate
