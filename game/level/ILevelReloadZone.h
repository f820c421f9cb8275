// What the level loader and the level-test harness need of the reload zone: how many
// cartridges it asks for, and the copy of the runner's gun it waits with. The zone's
// component implements this; a marker without one is placed and never called.
#pragma once

namespace Tallowgate {

class ILevelReloadZone {
public:
    virtual ~ILevelReloadZone() = default;

    virtual void SetBulletRequiresCount(int count) = 0;
    // Puts a copy of the runner's main gun into the zone.
    virtual void SpawnGun() = 0;
};

}  // namespace Tallowgate
