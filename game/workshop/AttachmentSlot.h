// One attachment slot of a gun (barrel, sight, stock...): it accepts crates from a lowest
// level up, shows the attachment model that matches the fitted level (its default model when
// empty), and in the workshop floats a badge and a path marker over the gun. The slot decides
// nothing about fitting: its gun's GunBuilder fits and removes crates, the dragged crate
// switches the highlight.
//
// What the merge grid uses while a crate is dragged (the slot is a drop target):
//   Owner()                  the gun builder that fits into this slot (null before it has one)
//   Owner()->CanEquipAttachmentItem(slot, item)   whether a drop here would be taken
//   SetIsActive(true/false)  highlight as the drop target (the badge grows and lights up)
//   Owner()->EquipAttachment(slot, item)          the drop itself (see GunBuilder.h)
//   Accepts(level)           the level range check alone (RequiresLevel and up)
//   SetShowLevel(false/true) while a fitted crate is lifted out and put back
#pragma once

#include "game/runner/GunAttachment.h"
#include "game/workshop/AttachmentConfig.h"
#include "game/workshop/AttachmentSlotLevel.h"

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

class AttachmentSlot final : public engine::Component {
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

    // What is wrong with the slot as content ("" parts named after `where`), for the
    // content check: its range, configuration, models, badge and sprites.
    [[nodiscard]] std::vector<std::string> ContentProblems(const std::string& where) const;

    void Awake() override;
    void Update() override;

private:
    // Pops the badge and path marker in or shrinks them away; a running pop is cut short first.
    void AnimateUI(bool show);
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
