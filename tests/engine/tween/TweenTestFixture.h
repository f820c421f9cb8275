// A world with its tween system and a fixed frame delta, shared by the tween tests.
#pragma once

#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tweentest {

class TweenTest : public ::testing::Test {
protected:
    static constexpr float k_Dt = 0.05f;

    // Ticks the world for `seconds` of game time in frames of `dt`.
    void Run(float seconds, float dt = k_Dt)
    {
        const auto frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            world.Tick(dt);
        }
    }

    engine::World world;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(world);
};

}  // namespace tweentest
