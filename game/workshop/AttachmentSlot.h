// One attachment slot of a gun (barrel, sight, stock...): it accepts crates from a lowest
// level up, shows the attachment model that matches the fitted level (its default model when
// empty), and in the workshop floats a badge and a path marker over the gun. The slot decides
// nothing about fitting: its gun's GunBuilder fits and removes crates, the dragged crate
// switches the highlight.
//
// The merge grid sees the slot as a drop target (IAttachmentDropTarget); each of its calls
// goes to the slot's gun builder or to the badge:
//   CanTake(item)            Owner()->CanEquipAttachmentItem(slot, item)
//   SetHighlighted(on)       SetIsActive(on): the badge grows and lights up
//   ShowFittedLevel(show)    SetShowLevel(show), while a fitted crate is lifted out and put back
//   Occupant()               Owner()->GetEquippedAttachmentItem(slot)
//   Fit(item)                Owner()->EquipAttachment(slot, item) (see GunBuilder.h)
//   Unfit()                  Owner()->UnequipAttachment(slot)
//   UpdateFittedLevel(level) Owner()->UpdateEquipAttachment(slot, level)
// A slot without a gun builder takes nothing. The crate meets the slot through its drop
// zone: a trigger box (m_DropZoneCenter, m_DropZoneSize, in the slot's space) where a crate
// dragged under the finger lands on the merge platform while the finger is over the slot.
// The zone is made the first time the badges are shown (the slot's object is then tagged
// "AttachmentSlot") and is on only while they are: in the run the slot meets nothing.
#pragma once

#include "game/runner/GunAttachment.h"
#include "game/workshop/AttachmentConfig.h"
#include "game/workshop/AttachmentSlotLevel.h"
#include "game/workshop/IAttachmentDropTarget.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>  // Required for: the path marker's own scale

#include <string>
#include <vector>

namespace Tallowgate {

class GunBuilder;

class AttachmentSlot final : public engine::Component, public IAttachmentDropTarget {
public:
    // The badge grows to this while the slot is the drop target, and this fast (per second).
    static constexpr float k_HighlightScale = 1.2f;
    static constexpr float k_ScaleSpeed = 20.0f;
    // The badge and path marker pop in and shrink away in these times.
    static constexpr float k_ShowSeconds = 0.2f;
    static constexpr float k_HideSeconds = 0.15f;

    static void DeclareFields(engine::FieldList<AttachmentSlot>& f);

    // ---- Models -------------------------------------------------------------------------
    // Shows the model for `attachmentLevel` (0: the default model; a level past the top
    // level shows the top model) and refreshes the badge.
    void SetUpAttachment(int attachmentLevel);
    // Destroys the current model and forgets it.
    void RemoveAttachment();
    // Which model of the configuration a level shows: 0 (the default) below the range, else
    // its place counted from 1, the top level's place for every level above it.
    [[nodiscard]] int ModelIndex(int attachmentLevel) const;

    // ---- Badge --------------------------------------------------------------------------
    // Refreshes the badge and the path marker from the state below.
    void UpdateStatus();
    // Whether a crate of `level` is in the slot's range.
    [[nodiscard]] bool Accepts(int level) const { return level >= m_RequiresLevel; }

    // ---- Properties ---------------------------------------------------------------------
    [[nodiscard]] int Index() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }
    [[nodiscard]] int RequiresLevel() const { return m_RequiresLevel; }
    [[nodiscard]] int MaxLevel() const { return m_MaxLevel; }
    [[nodiscard]] int AttachmentLevel() const { return m_AttachmentLevel; }
    // The slot is the drop target of the dragged crate.
    [[nodiscard]] bool IsActive() const { return m_IsActive; }
    void SetIsActive(bool active);
    // The badge shows the fitted level instead of the empty look.
    [[nodiscard]] bool ShowLevel() const { return m_ShowLevel; }
    void SetShowLevel(bool show);
    // The badge and path marker are shown (popping in) or hidden (shrinking away).
    [[nodiscard]] bool ShowUI() const { return m_ShowUI; }
    void SetShowUI(bool show);
    // The current model, or null.
    [[nodiscard]] GunAttachment* CurrentGunAttachment() const { return m_CurrentGunAttachment.GetLive(); }
    [[nodiscard]] const AttachmentConfig* GetAttachmentConfig() const { return m_AttachmentConfig.ptr; }
    [[nodiscard]] AttachmentSlotLevel* SlotLevel() const { return m_SlotLevel.Get(); }
    [[nodiscard]] engine::SceneObject* AttachmentRoot() const { return m_AttachmentRoot.Get(); }
    [[nodiscard]] engine::SpriteRenderer* PathImage() const { return m_PathImage.Get(); }
    // The gun builder that fits into this slot, or null.
    [[nodiscard]] GunBuilder* Owner() const;
    void SetOwner(GunBuilder* owner);

    // ---- Drop target (the merge grid's side) -----------------------------------------------
    [[nodiscard]] engine::Component& DropTargetComponent() override { return *this; }
    [[nodiscard]] bool CanTake(const AttachmentItem& item) const override;
    void SetHighlighted(bool highlighted) override { SetIsActive(highlighted); }
    [[nodiscard]] bool IsHighlighted() const override { return IsActive(); }
    void ShowFittedLevel(bool show) override { SetShowLevel(show); }
    [[nodiscard]] AttachmentItem* Occupant() const override;
    bool Fit(AttachmentItem& item) override;
    void Unfit() override;
    void UpdateFittedLevel(int level) override;
    [[nodiscard]] glm::vec3 FitPosition() const override { return GetTransform().Position(); }

    // What is wrong with the slot as content ("" parts named after `where`), for the
    // content check: its range, configuration, models, badge and sprites.
    [[nodiscard]] std::vector<std::string> ContentProblems(const std::string& where) const;

    void Awake() override;
    void Update() override;

private:
    // Pops the badge and path marker in or shrinks them away; a running pop is cut short first.
    void AnimateUI(bool show);
    // Switches the drop zone on (making it the first time) or off.
    void SetDropZone(bool open);
    [[nodiscard]] engine::SceneObject* Badge() const;
    [[nodiscard]] engine::SceneObject* Path() const;

    int m_Index = 0;
    int m_RequiresLevel = 1;
    int m_MaxLevel = 1;
    engine::AssetRef<AttachmentConfig> m_AttachmentConfig;
    engine::Ref<engine::SceneObject> m_AttachmentRoot;
    engine::Ref<AttachmentSlotLevel> m_SlotLevel;
    engine::Ref<engine::SpriteRenderer> m_PathImage;
    std::string m_AttachmentPathNormal;
    std::string m_AttachmentPathHighlight;
    glm::vec3 m_DropZoneCenter{0.0f};
    glm::vec3 m_DropZoneSize{0.0f};  // no zone while any side is 0

    bool m_IsActive = false;
    bool m_ShowLevel = false;
    int m_AttachmentLevel = 0;
    bool m_ShowUI = false;
    engine::Ref<GunAttachment> m_CurrentGunAttachment;
    engine::Ref<engine::Component> m_Owner;
    glm::vec3 m_PathScale{1.0f};
    engine::Tween m_BadgeTween;
    engine::Tween m_PathTween;
};

}  // namespace Tallowgate
