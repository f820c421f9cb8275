/*
 * Files two component types in the registry it is given, each under a string spelled like its
 * class name.
 */
#include "game/workshop/MergeTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/MergeController.h"

namespace Tallowgate {

void RegisterMergeGridComponents(engine::ComponentRegistry& registry)
{
    registry.Register<MergeController>("MergeController");
    registry.Register<AttachmentItem>("AttachmentItem");
}

}  // namespace Tallowgate
