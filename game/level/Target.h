// A target: an obstacle that falls over when it dies. Shot down, it drops a money pickup
// worth the hit points it was placed with; run into, it falls without money and throws the
// runner back.
#pragma once

#include "game/level/Obstacle.h"

#include "engine/scene/FieldList.h"

#include <glm/glm.hpp>  // Required for: the drop's height

#include <string_view>

namespace Tallowgate {

class Target final : public Obstacle {
public:
    static constexpr std::string_view k_MoneyGroup = "Money";
    // The pickup appears this far above the target and jumps down to the track.
    static constexpr glm::vec3 k_MoneyDropOffset{0.0f, 2.0f, 0.0f};

    static void DeclareFields(engine::FieldList<Target>& f) { DeclareObstacleFields(f); }

    // Shot down: falls and drops its money.
    void OnDead() override { DeadAction(true); }
    // Run into: falls without money and throws the runner back.
    void OnHitPlayer() override;
    // The fall of every obstacle (once), dropping the money when `dropMoney`.
    void DeadAction(bool dropMoney);

private:
    void DropMoney();
};

}  // namespace Tallowgate
