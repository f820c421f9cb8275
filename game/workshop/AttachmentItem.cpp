// A crate: its model and label, showing and hiding by scale, merging by level, and the gun's
// slots it touches while dragged.
#include "game/workshop/AttachmentItem.h"

#include "game/audio/SoundPlayer.h"
#include "game/core/Constant.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/DataManager.h"
#include "game/workshop/IAttachmentDropTarget.h"

#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

#include <string>

namespace Tallowgate {

void AttachmentItem::DeclareFields(engine::FieldList<AttachmentItem>& f)
{
    f.Add("m_RootTransform", &AttachmentItem::m_RootTransform).Add("m_LevelText", &AttachmentItem::m_LevelText);
}

void AttachmentItem::SetUp(const AttachmentItemData& data)
{
    // The whole record is replaced, Position included, so callers that change only the level pass
    // in a copy of the current one.
    m_AttachmentItemData = data;
    SetUpCrate(data.Level);
    if (engine::TextLabel* label = m_LevelText.Get()) {
        label->SetText("Lv." + std::to_string(data.Level));
    }
}

void AttachmentItem::SetUpCrate(int level)
{
    if (engine::SceneObject* old = m_Crate.Get()) {
        GetWorld().Destroy(*old);
    }
    // Cleared before the lookup, so a level without a model leaves Crate() null instead of
    // referring to the old model.
    m_Crate.Reset();
    DataManager* data = DataManager::Instance();
    engine::SceneObject* crate = data != nullptr ? data->InstantiateCrate(level) : nullptr;
    if (crate == nullptr) {
        return;  // no model: the label still tells the level
    }
    engine::SceneObject* root = m_RootTransform.Get();
    crate->SetParent(root != nullptr ? root : &GetObject(), false);
    engine::Transform& transform = crate->GetTransform();
    // Position, rotation and scale are reset so the crate takes its pose from the visual root. Its
    // size comes from the root as well: a crate remodelled while hidden stays hidden, because the
    // root is still at scale 0.
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    m_Crate = crate;
}

void AttachmentItem::StopScaling()
{
    if (engine::SceneObject* root = m_RootTransform.Get()) {
        engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(*root), false);
    }
}

void AttachmentItem::Show(bool animated)
{
    ScaleTo(1.0f, animated, engine::Ease::OutBack);
}

void AttachmentItem::Hide(bool animated)
{
    ScaleTo(0.0f, animated, engine::Ease::Linear);
}

void AttachmentItem::ScaleTo(float scale, bool animated, engine::Ease ease)
{
    engine::SceneObject* root = m_RootTransform.Get();
    if (root == nullptr) {
        return;
    }
    // Stopped before the instant branch too, since a scaling still under way would go on writing
    // over the value set there.
    StopScaling();
    engine::Transform& transform = root->GetTransform();
    if (!animated) {
        transform.SetLocalScale(glm::vec3(scale));
        return;
    }
    // Only a show restarts from 0. A hide shrinks from whatever scale the root has, so hiding
    // halfway through a pop does not jump to full size first.
    if (scale > 0.0f) {
        transform.SetLocalScale(glm::vec3(0.0f));  // it pops up from nothing
    }
    engine::TweenSystem::Of(GetWorld()).Scale(transform, scale, k_ScaleSeconds).SetEase(ease);
}

void AttachmentItem::LevelUp()
{
    // Working on a copy keeps the crate's cell: level 3 in cell 5 becomes level 4, still in cell
    // 5.
    AttachmentItemData raised = m_AttachmentItemData;
    raised.Level += 1;
    SetUp(raised);
    SoundPlayer::Of(GetWorld()).Play(SoundEffect::CrateMerge);
    // Sent after SetUp, so a listener that looks at this crate already finds the new level and
    // model.
    EventManager::Instance().Broadcast(CrateLevelUpEvent{raised.Level});
}

void AttachmentItem::SetLevel(int level)
{
    AttachmentItemData changed = m_AttachmentItemData;
    changed.Level = level;
    SetUp(changed);
}

IAttachmentDropTarget* AttachmentItem::EquippingSlot() const
{
    return IAttachmentDropTarget::Resolve(m_EquippingSlot);
}

void AttachmentItem::SetEquippingSlot(IAttachmentDropTarget* slot)
{
    // The slot is held as a component reference rather than an interface pointer, which lets
    // EquippingSlot() give null once the slot is gone.
    m_EquippingSlot = slot != nullptr ? engine::Ref<engine::Component>(&slot->DropTargetComponent()) : nullptr;
}

int AttachmentItem::FindTouched(const IAttachmentDropTarget& slot) const
{
    for (std::size_t i = 0; i < m_AttachingSlots.size(); ++i) {
        // An entry whose slot is gone resolves to null and so cannot match.
        if (IAttachmentDropTarget::Resolve(m_AttachingSlots[i]) == &slot) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<IAttachmentDropTarget*> AttachmentItem::TouchedSlots() const
{
    std::vector<IAttachmentDropTarget*> slots;
    for (const engine::Ref<engine::Component>& touched : m_AttachingSlots) {
        // Slots that are gone are skipped here, but their entries stay in m_AttachingSlots until
        // ClearSelectableSlots empties it.
        if (IAttachmentDropTarget* slot = IAttachmentDropTarget::Resolve(touched)) {
            slots.push_back(slot);
        }
    }
    return slots;
}

IAttachmentDropTarget* AttachmentItem::GetAttachingSlot() const
{
    for (IAttachmentDropTarget* slot : TouchedSlots()) {
        if (slot->IsHighlighted()) {
            return slot;
        }
    }
    return nullptr;
}

void AttachmentItem::CloseToSelectableSlot(IAttachmentDropTarget& slot)
{
    // A slot that refuses the crate is not recorded, so leaving it later finds no entry and
    // changes no highlight. Meeting a recorded slot again changes nothing either.
    if (FindTouched(slot) >= 0 || !slot.CanTake(*this)) {
        return;
    }
    for (IAttachmentDropTarget* touched : TouchedSlots()) {
        touched->SetHighlighted(false);
    }
    // Appending keeps the order of touching, which AwayFromSelectableSlot relies on. Touch A, then
    // B: the list is A, B and B is lit. Leave B and A, now first, lights up again.
    m_AttachingSlots.emplace_back(&slot.DropTargetComponent());
    slot.SetHighlighted(true);
}

void AttachmentItem::AwayFromSelectableSlot(IAttachmentDropTarget& slot)
{
    const int index = FindTouched(slot);
    if (index < 0) {
        return;
    }
    slot.SetHighlighted(false);
    m_AttachingSlots.erase(m_AttachingSlots.begin() + index);
    if (const std::vector<IAttachmentDropTarget*> left = TouchedSlots(); !left.empty()) {
        left.front()->SetHighlighted(true);
    }
}

void AttachmentItem::ClearSelectableSlots()
{
    for (IAttachmentDropTarget* touched : TouchedSlots()) {
        touched->SetHighlighted(false);
    }
    m_AttachingSlots.clear();
}

void AttachmentItem::SetIsPlaced(bool placed)
{
    // This flag also gates the trigger calls: once it is true, leaving a slot goes unnoticed.
    // Placing drops only the crate's own slot from the touched list, so the others stay listed
    // until ClearSelectableSlots is called.
    m_IsPlaced = placed;
    IAttachmentDropTarget* own = EquippingSlot();
    if (own == nullptr) {
        return;
    }
    if (placed) {
        AwayFromSelectableSlot(*own);
        own->ShowFittedLevel(true);
    } else {
        // The crate's own slot is entered directly, because a trigger call that came while the
        // crate was placed was ignored. The slot still has to pass CanTake to light up, but its
        // level is hidden either way.
        CloseToSelectableSlot(*own);
        own->ShowFittedLevel(false);
    }
}

IAttachmentDropTarget* AttachmentItem::SlotOf(const engine::Collider& collider)
{
    // AttachmentSlot puts this tag on its object when it makes its drop zone; colliders without it
    // are passed over before the component lookup.
    if (!collider.CompareTag(Constant::Tag::AttachmentSlot)) {
        return nullptr;
    }
    return collider.GetObject().GetComponent<IAttachmentDropTarget>();
}

void AttachmentItem::OnTriggerEnter(engine::Collider& other)
{
    if (m_IsPlaced) {
        return;
    }
    if (IAttachmentDropTarget* slot = SlotOf(other)) {
        CloseToSelectableSlot(*slot);
    }
}

void AttachmentItem::OnTriggerExit(engine::Collider& other)
{
    if (m_IsPlaced) {
        return;
    }
    if (IAttachmentDropTarget* slot = SlotOf(other)) {
        AwayFromSelectableSlot(*slot);
    }
}

void AttachmentItem::OnDestroy()
{
    // A crate that goes while dragged leaves no slot lit.
    ClearSelectableSlots();
}

}  // namespace Tallowgate
