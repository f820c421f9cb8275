// Entry point of the logic tests: worlds get the systems that need no screen (input, physics,
// tweens), as a tool or a server would run them; nothing here links SDL or GL.
#include "engine/LogicSystems.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    engine::UseLogicSystems();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
