// Where the finish line reaches the level loader: the loader hands the world its bonus-zone
// check (sizing the zone to the runner's firepower) as a callback tied to the loader's
// component, and the finish line runs it when the runner crosses. A check whose owner has
// been destroyed is dropped, so a callback never outlives the loader that set it.
//
//   world.Services().Get<BonusZoneCheck>().Set(*this, [this] { CheckBonusZone(); });
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <utility>

namespace Tallowgate {

class BonusZoneCheck {
public:
    using Callback = std::function<void()>;

    // The check to run from now on, valid while `owner` lives (replaces one set before).
    void Set(const engine::Component& owner, Callback check);
    // Forgets the check (the loader's teardown).
    void Clear();
    // Whether a check is set and its owner still lives.
    [[nodiscard]] bool IsSet() const;
    // Runs the check; false when there is none (or its owner is gone).
    bool Run() const;

private:
    engine::Ref<const engine::Component> m_Owner;
    Callback m_Check;
};

}  // namespace Tallowgate
