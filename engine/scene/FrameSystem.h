// A part of the engine that runs once a frame at a fixed place of World::Tick (input,
// trigger contacts, tweens). Systems are owned by the world.
#pragma once

namespace engine {

class World;

enum class FramePhase {
    Input,            // before Start and Update: the pointer of this frame
    TriggerContacts,  // after Update: poses synced, enter and exit sent
    Tweens,           // after trigger contacts
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step(World& world) = 0;
};

}  // namespace engine
