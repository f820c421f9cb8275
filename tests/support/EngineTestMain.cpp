// Entry point of the tests that draw, open windows or run the whole game: worlds get the
// engine's full set of systems, as in the game.
#include "engine/EngineSystems.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    engine::UseEngineSystems();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
