/*
 * Checks a state machine that finds its handlers by name: a state's name followed by _Enter, _Exit
 * or _Update. Fixture binds recording handlers for its three states, then each test drives
 * ChangeState or Update and compares the log or a counter. The state names are listed in the same
 * order as the enumerators of Phase.
 */
#include "engine/time/StateMachine.h"

#include <gtest/gtest.h>

namespace {

enum class Phase { Idle, Walk, Run };

struct Fixture {
    std::vector<std::string> log;
    engine::StateMachine<Phase, 3> machine{"Test", {"Idle", "Walk", "Run"}};

    Fixture()
    {
        for (const char* name : {"Idle", "Walk", "Run"}) {
            const std::string s = name;
            // The handlers capture this, so a Fixture must stay where it was built. The name is
            // captured by value because s ends with each pass of the loop.
            machine.Bind(s + "_Enter", [this, s] { log.push_back(s + ".enter"); });
            machine.Bind(s + "_Exit", [this, s] { log.push_back(s + ".exit"); });
        }
    }
};

TEST(StateMachine, ChangeRunsExitThenEnterAndIgnoresTheCurrentState)
{
    Fixture f;
    EXPECT_FALSE(f.machine.Current().has_value());
    f.machine.ChangeState(Phase::Idle);
    f.machine.ChangeState(Phase::Idle);
    f.machine.ChangeState(Phase::Walk);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Idle.enter", "Idle.exit", "Walk.enter"}));
    EXPECT_TRUE(f.machine.IsIn(Phase::Walk));
}

TEST(StateMachine, NestedChangeInAnEnterHandlerCompletesFirst)
{
    Fixture f;
    // Binding a name again replaces the fixture's handler, so Idle.enter is logged once and not
    // twice.
    f.machine.Bind("Idle_Enter", [&] {
        f.log.push_back("Idle.enter");
        f.machine.ChangeState(Phase::Walk);
        f.log.push_back("Idle.enter.after");
    });
    f.machine.Bind("Walk_Enter", [&] {
        f.log.push_back("Walk.enter");
        f.machine.ChangeState(Phase::Run);
    });
    f.machine.ChangeState(Phase::Idle);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Idle.enter", "Idle.exit", "Walk.enter", "Walk.exit", "Run.enter",
                                               "Idle.enter.after"}));
    EXPECT_TRUE(f.machine.IsIn(Phase::Run));
}

TEST(StateMachine, UpdateRunsTheCurrentStatesHandlerAndUnknownNamesAreRefused)
{
    Fixture f;
    int updates = 0;
    EXPECT_TRUE(f.machine.Bind("Run_Update", [&] { ++updates; }));
    EXPECT_FALSE(f.machine.Bind("Fly_Enter", [] {}));
    EXPECT_FALSE(f.machine.Bind("Run_Sideways", [] {}));
    // No state is current yet, so this call runs no handler and the count of 2 comes from the
    // later pair.
    f.machine.Update();
    f.machine.ChangeState(Phase::Run);
    f.machine.Update();
    f.machine.Update();
    EXPECT_EQ(updates, 2);
}

}  // namespace
