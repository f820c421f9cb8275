// The seven event records carried by the event bus. Each broadcast makes a fresh record.
#pragma once

#include <cstdint>

namespace Tallowgate {

// The workshop's start button was clicked.
struct StartRunEvent {};

// The run is over: a bonus block was touched, the prize was reached with no next gun, or
// the unlock screen was closed.
struct GameOverEvent {};

// The prize was reached and a next gun exists.
struct GameOverUnlockEvent {
    std::int32_t UnlockGunId = 0;
};

// The result screen's claim button was clicked.
struct NextLevelEvent {};

// The buy button asks the merge grid for a crate of this level. The grid answers through
// `Placed`: it sets *Placed = true when it put the crate on the grid during this broadcast
// and leaves it alone when it did not (the grid is full or not there). Only a placed crate
// is paid for and counted, so a purchase that put nothing on the grid costs nothing. The
// pointer is valid only during the broadcast; a listener never keeps it.
struct BuyAttachmentItemEvent {
    std::int32_t Level = 1;
    bool* Placed = nullptr;
};

// A merge just raised an item to this level.
struct CrateLevelUpEvent {
    std::int32_t Level = 0;
};

// The gun's stats after its attachments were applied: bar fill fractions (0.1 to 1.0) and
// the income multiplier.
struct WeaponPerformanceEvent {
    float Damage = 0.0f;
    float FireRate = 0.0f;
    float Range = 0.0f;
    float Income = 0.0f;
};

}  // namespace Tallowgate
