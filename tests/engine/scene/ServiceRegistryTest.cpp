// The services of a world: one of each type per world, made on first use, gone with the world.
#include "engine/scene/ServiceRegistry.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Goodbyes()
{
    // A static local, so it outlives the worlds that tests make on the stack and whose services
    // write here while they are destroyed.
    static std::vector<std::string> goodbyes;
    return goodbyes;
}

struct Counter {
    int count = 0;
};

// Knows the world it belongs to and says goodbye when it goes.
struct WorldClock {
    explicit WorldClock(engine::World& world) : owner(&world) {}
    ~WorldClock() { Goodbyes().emplace_back("clock"); }
    engine::World* owner;
};

struct Journal {
    ~Journal() { Goodbyes().emplace_back("journal"); }
};

TEST(ServiceRegistry, EachWorldMakesItsOwnServiceOnFirstUse)
{
    engine::World a;
    engine::World b;
    EXPECT_EQ(a.Services().Find<Counter>(), nullptr) << "Find never makes one";
    a.Services().Get<Counter>().count = 3;
    EXPECT_EQ(&a.Services().Get<Counter>(), a.Services().Find<Counter>()) << "made once";
    EXPECT_EQ(b.Services().Get<Counter>().count, 0) << "the other world has its own";
    EXPECT_EQ(a.Services().Get<WorldClock>().owner, &a) << "a service that takes a world gets its own";
    EXPECT_EQ(b.Services().Get<WorldClock>().owner, &b);
}

TEST(ServiceRegistry, EmplaceReplacesAndServicesGoNewestFirstWithTheirWorld)
{
    // The list is shared by the tests, and the two clocks of the test above may have written to
    // it.
    Goodbyes().clear();
    {
        engine::World world;
        world.Services().Emplace<Counter>().count = 1;
        // The second Emplace takes the place of the Counter holding 1, and the Get below must find
        // this 7 and not a new one.
        EXPECT_EQ(world.Services().Emplace<Counter>(Counter{7}).count, 7);
        EXPECT_EQ(world.Services().Get<Counter>().count, 7);
        (void)world.Services().Get<Journal>();
        (void)world.Services().Get<WorldClock>();
        EXPECT_TRUE(Goodbyes().empty());
    }
    // The journal was made before the clock, so newest first puts the clock at the front. The
    // counter writes nothing.
    EXPECT_EQ(Goodbyes(), (std::vector<std::string>{"clock", "journal"}));
}

}  // namespace
