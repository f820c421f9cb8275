// The reload look of a gun: the component on the gun model that shows whether the magazine
// is loaded and plays the reload animation at the reload zone. The gun only calls it; the
// animation itself belongs to the reload zone's side of the game.
#pragma once

#include <functional>

namespace Tallowgate {

class IGunReloadStatus {
public:
    virtual ~IGunReloadStatus() = default;

    // The gun is loaded and in the player's hands.
    virtual void SetPlayerStatus() = 0;
    // The gun waits, unloaded, for its cartridges.
    virtual void SetNotLoadStatus() = 0;
    // Plays the reload; `onDone` (may be empty) runs when it has finished.
    virtual void StartReloadAction(std::function<void()> onDone) = 0;
};

}  // namespace Tallowgate
