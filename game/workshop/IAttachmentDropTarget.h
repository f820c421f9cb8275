// What a dragged crate needs of a place on the gun it can be dropped on (an attachment slot).
// The slot implements it on a component of an object tagged "AttachmentSlot" with a trigger
// collider; the crate finds it through its trigger contacts. The slot and the gun builder
// decide what fits; the crate only switches the highlight and asks for the fitting.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>

namespace Tallowgate {

class AttachmentItem;

class IAttachmentDropTarget {
public:
    virtual ~IAttachmentDropTarget() = default;

    // The component that is this target: its life is the target's life.
    [[nodiscard]] virtual engine::Component& DropTargetComponent() = 0;

    // Whether `item` may be dropped here: its level reaches the slot's lowest level, and the
    // slot is empty or holds a crate of the same level (the two would merge).
    [[nodiscard]] virtual bool CanTake(const AttachmentItem& item) const = 0;
    // The slot shows itself as the drop target of the dragged crate, or stops doing so.
    virtual void SetHighlighted(bool highlighted) = 0;
    [[nodiscard]] virtual bool IsHighlighted() const = 0;
    // The badge shows the fitted crate's level (true) or the empty look (false).
    virtual void ShowFittedLevel(bool show) = 0;

    // The crate fitted here, or nullptr.
    [[nodiscard]] virtual AttachmentItem* Occupant() const = 0;
    // Fits `item` here: an occupant of the same level merges with it (the occupant is
    // destroyed through the merge grid and `item` rises one level here: the caller does not
    // raise it), the item's EquippingSlot becomes this target, the gun's record is saved and
    // its stats recomputed. False when refused, and then nothing changed.
    virtual bool Fit(AttachmentItem& item) = 0;
    // Empties the slot (its crate goes elsewhere): the occupant's EquippingSlot is cleared,
    // the slot shows its empty model and the gun's record is saved.
    virtual void Unfit() = 0;
    // The fitted crate's level changed to `level` (the minimum crate level rose): the slot's
    // model is rebuilt and the gun's record saved.
    virtual void UpdateFittedLevel(int level) = 0;
    // Where a fitted crate waits, hidden (world space).
    [[nodiscard]] virtual glm::vec3 FitPosition() const = 0;

    // The target behind a kept component reference, or nullptr once it is gone.
    [[nodiscard]] static IAttachmentDropTarget* Resolve(const engine::Ref<engine::Component>& component)
    {
        engine::Component* live = component.Get();
        const bool gone = live == nullptr || live->IsDestroyRequested() || live->GetObject().IsDestroyRequested();
        return gone ? nullptr : dynamic_cast<IAttachmentDropTarget*>(live);
    }
};

}  // namespace Tallowgate
