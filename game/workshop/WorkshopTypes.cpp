/*
 * Hands three component types to the caller's registry, each under a string that matches its class
 * name, and keeps no state of its own.
 */
#include "game/workshop/WorkshopTypes.h"

#include "game/workshop/AttachmentSlot.h"
#include "game/workshop/AttachmentSlotLevel.h"
#include "game/workshop/GunBuilder.h"

#include "engine/scene/ComponentRegistry.h"

namespace Tallowgate {

void RegisterWorkshopComponents(engine::ComponentRegistry& registry)
{
    registry.Register<AttachmentSlot>("AttachmentSlot");
    registry.Register<AttachmentSlotLevel>("AttachmentSlotLevel");
    registry.Register<GunBuilder>("GunBuilder");
}

}  // namespace Tallowgate
