// Everything the game tells the engine about itself once at start-up: its component types
// (so templates can name them and clones can copy them) and its layers.
#pragma once

namespace Tallowgate {

// Registers every game component type and defines the game's layers; safe to call again.
void RegisterGameTypes();

}  // namespace Tallowgate
