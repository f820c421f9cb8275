// The slot's model, its badge and path marker, and their showing and hiding.
#include "game/workshop/AttachmentSlot.h"

#include "game/core/Constant.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/GunBuilder.h"

#include "engine/core/SpriteLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Tallowgate {

namespace {
// The path marker lit while the slot is the drop target, and dimmed otherwise.
constexpr glm::vec4 k_PathLit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 k_PathDim{0.0f, 0.0f, 0.0f, 0.5f};
}  // namespace

void AttachmentSlot::DeclareFields(engine::FieldList<AttachmentSlot>& f)
{
    // These are the authored values. Running state, such as the fitted level, the highlight and
    // the tweens, is not declared here.
    f.Add("m_Index", &AttachmentSlot::m_Index)
        .Add("m_RequiresLevel", &AttachmentSlot::m_RequiresLevel)
        .Add("m_MaxLevel", &AttachmentSlot::m_MaxLevel)
        .Add("m_AttachmentConfig", &AttachmentSlot::m_AttachmentConfig)
        .Add("m_AttachmentRoot", &AttachmentSlot::m_AttachmentRoot)
        .Add("m_SlotLevel", &AttachmentSlot::m_SlotLevel)
        .Add("m_PathImage", &AttachmentSlot::m_PathImage)
        .Add("m_AttachmentPathNormal", &AttachmentSlot::m_AttachmentPathNormal)
        .Add("m_AttachmentPathHighlight", &AttachmentSlot::m_AttachmentPathHighlight)
        .Add("m_DropZoneCenter", &AttachmentSlot::m_DropZoneCenter)
        .Add("m_DropZoneSize", &AttachmentSlot::m_DropZoneSize);
}

void AttachmentSlot::Awake()
{
    if (engine::SceneObject* path = Path()) {
        // The marker's authored scale is read before any animation changes it, because AnimateUI
        // shrinks the marker to 0 and needs this value to pop it back to its full size.
        m_PathScale = path->GetTransform().LocalScale();
    }
    // Hidden until the gun builder shows it: a copy of a gun made mid-way through a hide
    // (the reload zone's) must not keep a half-shrunk badge for the whole run.
    for (engine::SceneObject* part : {Badge(), Path()}) {
        if (part != nullptr) {
            part->SetActive(false);
        }
    }
    UpdateStatus();
}

// ---- Models -------------------------------------------------------------------------------

int AttachmentSlot::ModelIndex(int attachmentLevel) const
{
    // An empty slot gets the default model whatever its range. Without this check, level 0 in a
    // slot with m_RequiresLevel 0 would come out as place 1.
    if (attachmentLevel < 1) {
        return 0;
    }
    // For a slot with levels 5 to 8, level 4 gives 0, level 5 gives 1, level 8 gives 4, and level
    // 12 is capped to 8 and gives 4 as well.
    return std::max(std::min(attachmentLevel, m_MaxLevel) - m_RequiresLevel + 1, 0);
}

void AttachmentSlot::SetUpAttachment(int attachmentLevel)
{
    // A slot without a configuration, or a place without any template, ends up with no model; the
    // old one is removed all the same.
    const engine::Template* tpl = m_AttachmentConfig ? m_AttachmentConfig->GetTemplate(ModelIndex(attachmentLevel)) : nullptr;
    RemoveAttachment();
    if (tpl != nullptr) {
        engine::SceneObject* root = m_AttachmentRoot.Get();
        engine::SceneObject& model = engine::Instantiate(GetWorld(), *tpl, root != nullptr ? root : &GetObject());
        // The model is remembered through its GunAttachment, which is also how RemoveAttachment
        // finds the object to destroy, so a model template has to carry one on its top object.
        m_CurrentGunAttachment = model.GetComponent<GunAttachment>();
        if (GunAttachment* attachment = m_CurrentGunAttachment.Get()) {
            attachment->Show(true);
        }
    }
    // Recorded even when no model was made, and before UpdateStatus, which passes this level to
    // the badge.
    m_AttachmentLevel = attachmentLevel;
    UpdateStatus();
}

void AttachmentSlot::RemoveAttachment()
{
    if (GunAttachment* attachment = m_CurrentGunAttachment.Get()) {
        GetWorld().Destroy(attachment->GetObject());
    }
    m_CurrentGunAttachment.Reset();
}

// ---- Badge --------------------------------------------------------------------------------

void AttachmentSlot::UpdateStatus()
{
    if (AttachmentSlotLevel* badge = m_SlotLevel.Get()) {
        badge->SetUpLevelRange(m_RequiresLevel, m_MaxLevel);
        // A shown level wins over the highlight: while m_ShowLevel is set, becoming the drop
        // target changes the path marker and the badge's size but not the badge's image. That is
        // why a lifted crate's slot has its level hidden.
        if (m_ShowLevel) {
            badge->ShowLevelImage(m_AttachmentLevel);
        } else if (m_IsActive) {
            badge->ShowEmptyImageHighlighted();
        } else {
            badge->ShowEmptyImage();
        }
    }
    if (engine::SpriteRenderer* path = m_PathImage.Get()) {
        path->SetSprite(m_IsActive ? m_AttachmentPathHighlight : m_AttachmentPathNormal);
        path->SetColor(m_IsActive ? k_PathLit : k_PathDim);
    }
}

void AttachmentSlot::Update()
{
    engine::SceneObject* badge = Badge();
    // During a hide m_ShowUI is already false, so the easing below does not pull the shrinking
    // badge back towards full size.
    if (!m_ShowUI || badge == nullptr) {
        return;
    }
    engine::Transform& transform = badge->GetTransform();
    if (const engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld())) {
        // Taking over the camera's rotation every frame keeps the badge facing the view however
        // the gun turns.
        transform.SetRotation(camera->GetTransform().Rotation());
    }
    if (m_BadgeTween.IsPlaying()) {
        return;  // popping in: the pop sets the scale
    }
    // Towards the drop-target size and back, a fixed share of the way each frame.
    const float share = std::min(GetWorld().DeltaTime() * k_ScaleSpeed, 1.0f);
    const glm::vec3 target(m_IsActive ? k_HighlightScale : 1.0f);
    const glm::vec3 scale = transform.LocalScale();
    // A frame of 0.02 s covers 0.4 of the remaining way, so a badge growing from 1 to 1.2 reaches
    // 1.08, then 1.128. From 0.05 s up the share is capped at 1, which lands on the target instead
    // of overshooting it.
    transform.SetLocalScale(scale + (target - scale) * share);
}

void AttachmentSlot::SetShowUI(bool show)
{
    // Set before the animation starts, because Update reads it to decide whether it may touch the
    // badge's scale.
    m_ShowUI = show;
    AnimateUI(show);
    SetDropZone(show);
}

void AttachmentSlot::SetDropZone(bool open)
{
    // The zone a dragged crate meets belongs to the workshop, like the badge: in the run the
    // slot touches nothing.
    auto* zone = GetComponent<engine::BoxCollider>();
    const bool sized = m_DropZoneSize.x > 0.0f && m_DropZoneSize.y > 0.0f && m_DropZoneSize.z > 0.0f;
    // Closing never makes a zone, so a slot whose badge was never shown stays without one. After
    // the first opening the same collider is found again and only switched on or off.
    if (zone == nullptr && open && sized) {
        // AttachmentItem::SlotOf looks for this tag, so a dragged crate would ignore the zone
        // without it.
        GetObject().SetTag(std::string(Constant::Tag::AttachmentSlot));
        zone = &GetObject().AddComponent<engine::BoxCollider>();
        zone->SetCenter(m_DropZoneCenter);
        zone->SetSize(m_DropZoneSize);
        zone->SetTrigger(true);
    }
    if (zone != nullptr) {
        zone->SetEnabled(open);
    }
}

void AttachmentSlot::AnimateUI(bool show)
{
    // The one running cut short first, or a hide's end would switch off a badge just shown.
    m_BadgeTween.Kill();
    m_PathTween.Kill();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    const auto animate = [&](engine::SceneObject* part, const glm::vec3& fullScale) -> engine::Tween {
        // A missing badge or marker gives an empty tween, so each can be left out without
        // affecting the other.
        if (part == nullptr) {
            return {};
        }
        engine::Transform& transform = part->GetTransform();
        if (show) {
            // Activated first, as Awake or an earlier hide left the part inactive. The scale then
            // starts from 0 even if a hide was cut short halfway, so each show is a full pop.
            part->SetActive(true);
            transform.SetLocalScale(glm::vec3(0.0f));
            return tweens.Scale(transform, fullScale, k_ShowSeconds).SetEase(engine::Ease::OutBack);
        }
        // The callback runs up to k_HideSeconds later, when the part may be gone; it therefore
        // holds a reference and checks it instead of keeping the raw pointer.
        engine::Ref<engine::SceneObject> ref = part;
        return tweens.Scale(transform, glm::vec3(0.0f), k_HideSeconds)
            .SetEase(engine::Ease::Linear)
            .OnComplete([ref] {
                if (engine::SceneObject* hidden = ref.Get()) {
                    hidden->SetActive(false);
                }
            });
    };
    // The badge's full size is always 1, the scale Update also returns it to; the marker goes back
    // to the one read in Awake.
    m_BadgeTween = animate(Badge(), glm::vec3(1.0f));
    m_PathTween = animate(Path(), m_PathScale);
}

// ---- Properties ---------------------------------------------------------------------------

void AttachmentSlot::SetIsActive(bool active)
{
    m_IsActive = active;
    UpdateStatus();
}

void AttachmentSlot::SetShowLevel(bool show)
{
    m_ShowLevel = show;
    UpdateStatus();
}

GunBuilder* AttachmentSlot::Owner() const
{
    // The cast holds because SetOwner, which accepts only a GunBuilder, is what fills m_Owner.
    return static_cast<GunBuilder*>(m_Owner.GetLive());
}

void AttachmentSlot::SetOwner(GunBuilder* owner)
{
    m_Owner = owner;
}

engine::SceneObject* AttachmentSlot::Badge() const
{
    const AttachmentSlotLevel* badge = m_SlotLevel.Get();
    return badge != nullptr ? &badge->GetObject() : nullptr;
}

engine::SceneObject* AttachmentSlot::Path() const
{
    const engine::SpriteRenderer* path = m_PathImage.Get();
    return path != nullptr ? &path->GetObject() : nullptr;
}

// ---- Drop target --------------------------------------------------------------------------

bool AttachmentSlot::CanTake(const AttachmentItem& item) const
{
    const GunBuilder* owner = Owner();
    // Without an owner the answer is false, so a crate neither records nor highlights such a slot.
    return owner != nullptr && owner->CanEquipAttachmentItem(*this, item);
}

AttachmentItem* AttachmentSlot::Occupant() const
{
    const GunBuilder* owner = Owner();
    // The gun builder knows crates as IAttachmentItem, so the cast brings back the concrete crate;
    // an empty slot or another kind of item gives null.
    return owner != nullptr ? dynamic_cast<AttachmentItem*>(owner->GetEquippedAttachmentItem(*this)) : nullptr;
}

bool AttachmentSlot::Fit(AttachmentItem& item)
{
    GunBuilder* owner = Owner();
    // Any result other than Refused counts as fitted, so the caller learns that the crate went in
    // but not which outcome it was.
    return owner != nullptr && owner->EquipAttachment(*this, item) != GunBuilder::FitResult::Refused;
}

void AttachmentSlot::Unfit()
{
    if (GunBuilder* owner = Owner()) {
        (void)owner->UnequipAttachment(*this);
    }
}

void AttachmentSlot::UpdateFittedLevel(int level)
{
    if (GunBuilder* owner = Owner()) {
        (void)owner->UpdateEquipAttachment(*this, level);
    }
}

// ---- Content check ------------------------------------------------------------------------

std::vector<std::string> AttachmentSlot::ContentProblems(const std::string& where) const
{
    std::vector<std::string> problems;
    // Each finding is collected with the slot's name in front and the checks go on, so one pass
    // reports everything instead of stopping at the first problem.
    const auto problem = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (m_RequiresLevel < 1) {
        problem("m_RequiresLevel is " + std::to_string(m_RequiresLevel) + "; a slot takes crates of level 1 and up");
    }
    if (m_MaxLevel < m_RequiresLevel) {
        problem("m_MaxLevel " + std::to_string(m_MaxLevel) + " is below m_RequiresLevel " +
                std::to_string(m_RequiresLevel));
    }
    if (!m_AttachmentConfig) {
        problem("m_AttachmentConfig names no AttachmentConfig (the slot would show no models)");
    } else {
        // Levels 5 to 8 need 4 models. A reversed range such as 5 to 3 gives -1, which no count is
        // below, so only the range problem above is reported for it.
        const int levels = m_MaxLevel - m_RequiresLevel + 1;
        // Spare templates are not reported. With too few, GetTemplate would show the default model
        // for the upper levels.
        if (m_AttachmentConfig->TemplateCount() < levels) {
            problem("its AttachmentConfig has " + std::to_string(m_AttachmentConfig->TemplateCount()) +
                    " models for the " + std::to_string(levels) + " levels " + std::to_string(m_RequiresLevel) +
                    " to " + std::to_string(m_MaxLevel));
        }
        if (m_AttachmentConfig->DefaultTemplate() == nullptr) {
            problem("its AttachmentConfig has no m_DefaultTemplate (an empty slot would show nothing)");
        }
        std::vector<const engine::Template*> models{m_AttachmentConfig->DefaultTemplate()};
        for (const engine::TemplateRef& model : m_AttachmentConfig->Templates()) {
            models.push_back(model.ptr);
        }
        for (const engine::Template* model : models) {
            // A missing default was already reported above, and there is no template to read.
            if (model == nullptr) {
                continue;
            }
            // The catch sits inside the loop, so one unusable model is noted under its own name
            // and the remaining ones are still checked.
            try {
                (void)engine::ReadTemplateComponent<GunAttachment>(GetWorld().GetContent(), model->name);
            } catch (const engine::ContentError& e) {
                problem("model \"" + model->name + "\" carries no usable GunAttachment: " + e.what());
            }
        }
    }
    if (m_AttachmentRoot.Get() == nullptr) {
        problem("m_AttachmentRoot names no object (the models would sit on the slot itself)");
    }
    if (m_PathImage.Get() == nullptr) {
        problem("m_PathImage names no SpriteRenderer (no path marker)");
    }
    if (const AttachmentSlotLevel* badge = m_SlotLevel.Get()) {
        // The badge checks its own content; its findings are passed on under this slot's name.
        for (const std::string& badgeProblem : badge->ContentProblems()) {
            problem("its badge: " + badgeProblem);
        }
    } else {
        problem("m_SlotLevel names no AttachmentSlotLevel (no badge)");
    }
    engine::SpriteLibrary& sprites = GetWorld().Services().Get<engine::SpriteLibrary>();
    // Both looks are checked, since UpdateStatus swaps between them and a missing highlight sprite
    // would otherwise show up only once a crate is dragged over the slot.
    for (const std::string& sprite : {m_AttachmentPathNormal, m_AttachmentPathHighlight}) {
        if (!sprites.Contains(sprite)) {
            problem("the path marker's sprite \"" + sprite + "\" is not in the sprite library");
        }
    }
    return problems;
}

}  // namespace Tallowgate
