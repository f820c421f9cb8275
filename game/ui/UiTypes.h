// Makes the view framework's components known to templates and clones.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tallowgate {

// Registers the screens and widgets of the game's UI under their class names (safe to call
// again).
void RegisterUiComponents(engine::ComponentRegistry& registry);

}  // namespace Tallowgate
