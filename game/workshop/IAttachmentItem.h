// What the gun builder asks of a crate it fits into a slot. The merge grid's crate
// (AttachmentItem) answers it; the builder keeps a fitted crate only through a handle to
// ItemComponent(), so a crate destroyed elsewhere reads as gone, never as a dangling pointer.
#pragma once

namespace engine {
class Component;
}

namespace Tallowgate {

class IAttachmentDropTarget;

class IAttachmentItem {
public:
    virtual ~IAttachmentItem() = default;

    // The crate's level (1 and up).
    [[nodiscard]] virtual int Level() const = 0;
    // Sets the level; the builder calls it only once a merge into a slot has succeeded.
    virtual void SetLevel(int level) = 0;
    // The slot the crate is fitted in, or null while it sits on the grid.
    [[nodiscard]] virtual IAttachmentDropTarget* EquippingSlot() const = 0;
    virtual void SetEquippingSlot(IAttachmentDropTarget* slot) = 0;
    // Hides the crate (a fitted crate shows as the slot's model, not as a crate).
    virtual void Hide(bool animated) = 0;
    // The component the crate is (its handle, its scene object and its world).
    [[nodiscard]] virtual engine::Component& ItemComponent() = 0;
};

}  // namespace Tallowgate
