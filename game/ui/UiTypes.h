// Makes the view framework's components known to templates and clones.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tallowgate {

// Registers UIManager, UISplashScreen, UIMoneyPanel, UIGeneralButton, UINewButton,
// UIProgressBar and UIBuyCounter under their class names (safe to call again).
void RegisterUiComponents(engine::ComponentRegistry& registry);

}  // namespace Tallowgate
