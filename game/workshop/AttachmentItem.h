// A crate of the merge grid: a level, a crate model of that level with a "Lv.N" label, and
// the slots of the gun it touches while the finger drags it. It lies in a cell of the grid
// or is fitted to a slot, where it waits hidden. Crates are made and destroyed only by the
// merge grid (MergeController); the gun builder sees a crate as an IAttachmentItem.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "game/workshop/AttachmentItemData.h"
#include "game/workshop/IAttachmentItem.h"

#include <vector>

namespace engine {
class TextLabel;
}

namespace Tallowgate {

class IAttachmentDropTarget;

class AttachmentItem final : public engine::Component, public IAttachmentItem {
public:
    static constexpr float k_ScaleSeconds = 0.15f;

    static void DeclareFields(engine::FieldList<AttachmentItem>& f);

    // Keeps `data` and shows the crate model and label of its level.
    void SetUp(const AttachmentItemData& data);
    // Replaces the crate model by the one of `level` (none when the tables have none).
    void SetUpCrate(int level);
    // Grows the visual from nothing (animated: 0.15 s, overshooting) or shows it at once.
    void Show(bool animated);
    // Shrinks the visual to nothing (animated: 0.15 s, linear) or hides it at once.
    void Hide(bool animated) override;
    // Two crates merge when their levels are equal.
    [[nodiscard]] bool CanMerge(const AttachmentItem& other) const { return other.Level() == Level(); }
    // One level up, new model and label, and a CrateLevelUpEvent with the new level.
    void LevelUp();
    // Sets the level without an event (the minimum crate level rose).
    void SetLevel(int level) override;

    [[nodiscard]] const AttachmentItemData& Data() const { return m_AttachmentItemData; }
    [[nodiscard]] int Level() const override { return m_AttachmentItemData.Level; }
    [[nodiscard]] engine::Component& ItemComponent() override { return *this; }
    [[nodiscard]] int Position() const { return m_AttachmentItemData.Position; }
    void SetPosition(int position) { m_AttachmentItemData.Position = position; }

    // ---- Slots -----------------------------------------------------------------------------
    // The slot the crate is fitted to, or nullptr (also once that slot is gone).
    [[nodiscard]] IAttachmentDropTarget* EquippingSlot() const override;
    void SetEquippingSlot(IAttachmentDropTarget* slot) override;
    [[nodiscard]] bool IsFitted() const { return EquippingSlot() != nullptr; }
    // The first touched slot that is highlighted, or nullptr.
    [[nodiscard]] IAttachmentDropTarget* GetAttachingSlot() const;
    // The dragged crate came near `slot`: if it takes the crate, it becomes the one
    // highlighted (the newest accepting slot wins).
    void CloseToSelectableSlot(IAttachmentDropTarget& slot);
    // The dragged crate left `slot`: its highlight goes off and the first slot still
    // touched, if any, is highlighted again.
    void AwayFromSelectableSlot(IAttachmentDropTarget& slot);
    // Forgets every touched slot, switching each one's highlight off (pick-up, drop, cancel).
    void ClearSelectableSlots();
    // The touched slots still alive, in the order they were touched.
    [[nodiscard]] std::vector<IAttachmentDropTarget*> TouchedSlots() const;

    // False while the finger drags the crate. For a fitted crate, lifting it highlights its
    // own slot and hides the slot's level; putting it down does the opposite.
    [[nodiscard]] bool IsPlaced() const { return m_IsPlaced; }
    void SetIsPlaced(bool placed);

    // The crate model now shown, or nullptr.
    [[nodiscard]] engine::SceneObject* Crate() const { return m_Crate.Get(); }
    [[nodiscard]] engine::SceneObject* VisualRoot() const { return m_RootTransform.Get(); }
    [[nodiscard]] engine::TextLabel* LevelText() const { return m_LevelText.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

private:
    // The slot on the object of `collider`, when it is tagged as one, or nullptr.
    [[nodiscard]] static IAttachmentDropTarget* SlotOf(const engine::Collider& collider);
    [[nodiscard]] int FindTouched(const IAttachmentDropTarget& slot) const;
    void StopScaling();
    // Scales the crate's model to `scale`, at once or over the show/hide time with `ease`.
    void ScaleTo(float scale, bool animated, engine::Ease ease);

    // Editor values.
    engine::Ref<engine::SceneObject> m_RootTransform;  // the visual: crate model, scaled 1 or 0
    engine::Ref<engine::TextLabel> m_LevelText;        // "Lv.N", a label facing the camera

    AttachmentItemData m_AttachmentItemData;
    engine::Ref<engine::SceneObject> m_Crate;
    std::vector<engine::Ref<engine::Component>> m_AttachingSlots;  // touched slots that took the crate
    engine::Ref<engine::Component> m_EquippingSlot;
    bool m_IsPlaced = true;
};

}  // namespace Tallowgate
