/*
 * Runs coroutine tasks on a World and checks when they resume, stop and report errors. Start runs
 * a task at once up to its first wait, and later Tick calls resume it until it returns, throws, is
 * stopped or loses its owner. The tasks note frame numbers or counts in locals of the test, which
 * they hold by reference, so those locals must outlive them.
 */
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

constexpr float k_Dt = 0.1f;

engine::Task Steps(engine::World& world, std::vector<std::string>& log)
{
    log.push_back("begin@" + std::to_string(world.FrameCount()));
    co_await engine::NextFrame();
    log.push_back("frame@" + std::to_string(world.FrameCount()));
    co_await engine::WaitSeconds(0.3f);
    log.push_back("seconds@" + std::to_string(world.FrameCount()));
}

engine::Task Outer(engine::World& world, std::vector<std::string>& log)
{
    co_await Steps(world, log);
    log.push_back("outer@" + std::to_string(world.FrameCount()));
}

TEST(TaskRunner, WaitsOneFrameAndThenSecondsOfGameTime)
{
    engine::World world;
    std::vector<std::string> log;
    world.Tick(k_Dt);  // frame 1
    world.GetTasks().Start(Steps(world, log));
    for (int i = 0; i < 6; ++i) {
        world.Tick(k_Dt);
    }
    // Started after frame 1: next frame is 2, then 0.3 s later is frame 5.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "frame@2", "seconds@5"}));
    EXPECT_EQ(world.GetTasks().RunningCount(), 0u);
}

TEST(TaskRunner, AwaitingAnotherTaskResumesWhenItEnds)
{
    engine::World world;
    std::vector<std::string> log;
    world.GetTasks().Start(Outer(world, log));
    for (int i = 0; i < 6; ++i) {
        world.Tick(k_Dt);
    }
    // Started before any tick, the inner task begins in frame 0 and resumes in frame 1. Three
    // steps of 0.1 s later it ends in frame 4, and the outer task goes on in that same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "frame@1", "seconds@4", "outer@4"}));
}

engine::Task Forever(int& counter)
{
    for (;;) {
        ++counter;
        co_await engine::NextFrame();
    }
}

TEST(TaskRunner, StoppedOrOwnerlessTasksEnd)
{
    engine::World world;
    int stopped = 0;
    int owned = 0;
    const auto id = world.GetTasks().Start(Forever(stopped));
    engine::SceneObject& owner = world.CreateObject("owner");
    world.GetTasks().Start(Forever(owned), owner.Id());
    world.Tick(k_Dt);
    EXPECT_TRUE(world.GetTasks().Stop(id));
    // The owner is only freed at the end of the next tick. The owned task therefore counts at
    // Start, in frame 1 and in frame 2, which makes 3, while the stopped one reaches 2.
    world.Destroy(owner);
    world.Tick(k_Dt);
    world.Tick(k_Dt);
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(owned, 3) << "ran in frames 1 and 2, then its owner was gone";
    EXPECT_EQ(world.GetTasks().RunningCount(), 0u);
}

// The id is taken by reference because it is known only once Start has returned. The first wait
// comes before the first use of it, so the caller has assigned it by then.
engine::Task StopsItself(engine::TaskRunner& runner, engine::TaskRunner::Id& self, int& runs)
{
    for (;;) {
        co_await engine::NextFrame();
        ++runs;
        runner.Stop(self);
    }
}

TEST(TaskRunner, ATaskCanStopItselfSafely)
{
    engine::World world;
    engine::TaskRunner::Id self = 0;
    int runs = 0;
    self = world.GetTasks().Start(StopsItself(world.GetTasks(), self, runs));
    world.Tick(k_Dt);
    world.Tick(k_Dt);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(world.GetTasks().IsRunning(self));
}

}  // namespace

namespace {

engine::Task FailsAt(bool before)
{
    if (before) {
        throw std::runtime_error("broken before waiting");
    }
    co_await engine::NextFrame();
    throw std::runtime_error("broken after waiting");
}

TEST(TaskRunner, ErrorsAreLoggedWhenATaskEndsWithOne)
{
    engine::World world;
    engine::LogCapture log;
    // This task throws before its first wait, so the error arises inside Start, which returns id
    // 0. The second task fails only when the tick resumes it.
    EXPECT_EQ(world.GetTasks().Start(FailsAt(true)), 0u);
    world.GetTasks().Start(FailsAt(false));
    world.Tick(k_Dt);
    EXPECT_TRUE(log.Contains("A multi-frame task ended with an error: broken before waiting"));
    EXPECT_TRUE(log.Contains("A multi-frame task ended with an error: broken after waiting"));
}

}  // namespace
