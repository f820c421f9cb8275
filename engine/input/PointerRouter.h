// Whoever gets the pointer before the game: the UI. The input system calls the router once a
// frame, right after the pointer took this frame's events, so that "over UI" and "captured
// by UI" are known before any component's Update reads the pointer.
#pragma once

namespace engine {

class Pointer;
class World;

class PointerRouter {
public:
    virtual ~PointerRouter() = default;
    // Hands this frame's pointer events to whatever lies under them and marks the pointer
    // as over or captured by the UI.
    virtual void Route(World& world, Pointer& pointer) = 0;
};

}  // namespace engine
