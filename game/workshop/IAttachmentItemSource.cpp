// The world's crate source, kept as a world service next to a handle on its owner, so that
// a grid that went without unregistering reads as absent.
#include "game/workshop/IAttachmentItemSource.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace Tallowgate {

namespace {
struct RegisteredItemSource {
    engine::Ref<engine::Component> Owner;
    IAttachmentItemSource* Source = nullptr;
};
}  // namespace

void IAttachmentItemSource::Register(engine::Component& owner, IAttachmentItemSource& source)
{
    RegisteredItemSource& slot = owner.GetWorld().Services().Get<RegisteredItemSource>();
    slot.Owner = &owner;
    slot.Source = &source;
}

void IAttachmentItemSource::Unregister(engine::World& world, const IAttachmentItemSource& source)
{
    if (RegisteredItemSource* slot = world.Services().Find<RegisteredItemSource>(); slot && slot->Source == &source) {
        *slot = RegisteredItemSource{};
    }
}

IAttachmentItemSource* IAttachmentItemSource::Find(engine::World& world)
{
    const RegisteredItemSource* slot = world.Services().Find<RegisteredItemSource>();
    return slot != nullptr && slot->Owner.GetLive() != nullptr ? slot->Source : nullptr;
}

}  // namespace Tallowgate
