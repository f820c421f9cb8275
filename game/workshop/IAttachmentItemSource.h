// Where the gun builder gets crates from and gives them back: the merge grid, which makes
// and destroys every crate (and lists them). The grid registers itself with its world while
// it lives (Register in its Awake, Unregister in its OnDestroy); the builder finds it with
// Find. Without a grid the builder still shows the saved models, with no crate behind them.
#pragma once

#include "engine/scene/Ref.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace Tallowgate {

class IAttachmentItem;

class IAttachmentItemSource {
public:
    virtual ~IAttachmentItemSource() = default;

    // A new crate of `level` made by the grid for a slot (not placed on a grid cell), or null
    // when the grid cannot make one; `animated` pops it in.
    virtual IAttachmentItem* SpawnAttachmentItem(int level, bool animated) = 0;
    // Destroys a crate the grid made (merged away, or its gun is gone).
    virtual void DestroyAttachmentItem(IAttachmentItem& item) = 0;

    // Makes `source`, living as `owner`, the world's crate source; the newest wins.
    static void Register(engine::Component& owner, IAttachmentItemSource& source);
    // Forgets `source` if it is the world's crate source.
    static void Unregister(engine::World& world, const IAttachmentItemSource& source);
    // The world's crate source, or null when none is registered or its owner is gone.
    [[nodiscard]] static IAttachmentItemSource* Find(engine::World& world);
};

}  // namespace Tallowgate
