// The gun workshop's slot and builder component types, so that templates can name them and
// clones can copy them. The game's start-up registration calls this with the other subsystems'.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tallowgate {

// Registers AttachmentSlot, AttachmentSlotLevel and GunBuilder; safe to call again.
void RegisterWorkshopComponents(engine::ComponentRegistry& registry);

}  // namespace Tallowgate
