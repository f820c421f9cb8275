/*
 * Exercises the event bus through one shared EventManager: listeners subscribe per event type, a
 * broadcast calls them synchronously, and each call is written to a string journal whose order the
 * tests compare. Because the bus outlives the tests while the listeners are locals, a test has to
 * unsubscribe what it subscribed before it returns. The last test leaves the bus alone and checks
 * the default values of some event records.
 */
#include "game/core/EventManager.h"

#include "game/core/Events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Tallowgate::EventManager;
using Tallowgate::GameOverEvent;
using Tallowgate::IEventListener;
using Tallowgate::StartRunEvent;

// A listener of two event types that writes "<name>:<event>" and may run an action.
struct Listener : IEventListener<GameOverEvent>, IEventListener<StartRunEvent> {
    // Keeps a reference to the journal, so several listeners write into one list and their
    // relative order can be compared.
    Listener(std::vector<std::string>& journal, std::string label) : log(journal), name(std::move(label)) {}
    void OnEvent(GameOverEvent) override
    {
        // Written before the action runs, so an action that broadcasts or throws still leaves this
        // entry first.
        log.push_back(name + ":over");
        if (onOver) {
            onOver();
        }
    }
    void OnEvent(StartRunEvent) override { log.push_back(name + ":start"); }

    std::vector<std::string>& log;
    std::string name;
    std::function<void()> onOver;
};

// Has a virtual function but implements no IEventListener, so a broadcast finds nothing to call on
// it.
struct NotAListener {
    virtual ~NotAListener() = default;
};

// Each test uses the one bus; every listener unsubscribes at the end of the test.
class EventManagerTest : public ::testing::Test {
protected:
    EventManager& bus = EventManager::Instance();
    std::vector<std::string> log;
};

TEST_F(EventManagerTest, DeliversInSubscriptionOrderAndSkipsNonListeners)
{
    Listener a(log, "a");
    Listener b(log, "b");
    NotAListener stranger;
    // b goes in before a, so the expected order can only come from the order of subscription, not
    // from the names or the order of construction.
    bus.Subscribe<GameOverEvent>(&b);
    bus.Subscribe<GameOverEvent>(&stranger);
    bus.Subscribe<GameOverEvent>(&a);
    bus.Broadcast(GameOverEvent{});
    bus.Broadcast(StartRunEvent{});  // nobody subscribed to this type
    EXPECT_EQ(log, (std::vector<std::string>{"b:over", "a:over"}));
    bus.Unsubscribe<GameOverEvent>(&a);
    bus.Unsubscribe<GameOverEvent>(&b);
    bus.Unsubscribe<GameOverEvent>(&stranger);
    EXPECT_EQ(bus.SubscriberCount<GameOverEvent>(), 0u);
}

TEST_F(EventManagerTest, DoubleRegistrationDeliversTwiceAndOneUnsubscribeRemovesOne)
{
    Listener a(log, "a");
    bus.Subscribe<GameOverEvent>(&a);
    bus.Subscribe<GameOverEvent>(&a);
    bus.Broadcast(GameOverEvent{});
    bus.Unsubscribe<GameOverEvent>(&a);
    bus.Broadcast(GameOverEvent{});
    bus.Unsubscribe<GameOverEvent>(&a);
    bus.Unsubscribe<GameOverEvent>(&a);  // never there any more: nothing happens
    bus.Broadcast(GameOverEvent{});
    // Two calls while registered twice, one after the first removal, none after the second: 2 + 1
    // + 0 = 3 entries.
    EXPECT_EQ(log, (std::vector<std::string>{"a:over", "a:over", "a:over"}));
}

TEST_F(EventManagerTest, IdentityIsTheSameWhateverBaseTheCallCameThrough)
{
    Listener a(log, "a");
    // The two bases of one Listener lie at different addresses, so comparing the raw base pointers
    // would miss the match and leave the listener subscribed.
    bus.Subscribe<GameOverEvent>(static_cast<IEventListener<StartRunEvent>*>(&a));
    bus.Unsubscribe<GameOverEvent>(static_cast<IEventListener<GameOverEvent>*>(&a));
    bus.Broadcast(GameOverEvent{});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, ChangesDuringADeliveryTakeEffectSafely)
{
    Listener first(log, "first");
    Listener second(log, "second");
    Listener late(log, "late");
    first.onOver = [&] {
        bus.Unsubscribe<GameOverEvent>(&second);  // removed: not called afterwards
        bus.Subscribe<GameOverEvent>(&late);      // added: first called by the next broadcast
        first.onOver = nullptr;
    };
    bus.Subscribe<GameOverEvent>(&first);
    bus.Subscribe<GameOverEvent>(&second);
    bus.Broadcast(GameOverEvent{});
    bus.Broadcast(GameOverEvent{});
    // The first broadcast reaches first alone, as second was just removed and late just added; the
    // next one reaches first and then late.
    EXPECT_EQ(log, (std::vector<std::string>{"first:over", "first:over", "late:over"}));
    bus.Unsubscribe<GameOverEvent>(&first);
    bus.Unsubscribe<GameOverEvent>(&late);
}

TEST_F(EventManagerTest, NestedBroadcastsCompleteBeforeTheOuterGoesOn)
{
    Listener a(log, "a");
    Listener b(log, "b");
    a.onOver = [&] { bus.Broadcast(StartRunEvent{}); };
    bus.Subscribe<GameOverEvent>(&a);
    bus.Subscribe<GameOverEvent>(&b);
    bus.Subscribe<StartRunEvent>(&b);
    bus.Broadcast(GameOverEvent{});
    // b:start comes between the two over entries because a's nested broadcast runs to its end
    // inside a's own call.
    EXPECT_EQ(log, (std::vector<std::string>{"a:over", "b:start", "b:over"}));
    bus.Unsubscribe<GameOverEvent>(&a);
    bus.Unsubscribe<GameOverEvent>(&b);
    bus.Unsubscribe<StartRunEvent>(&b);
}

TEST_F(EventManagerTest, AListenersErrorReachesTheBroadcasterAndStopsTheRest)
{
    Listener a(log, "a");
    Listener b(log, "b");
    a.onOver = [] { throw std::runtime_error("boom"); };
    bus.Subscribe<GameOverEvent>(&a);
    bus.Subscribe<GameOverEvent>(&b);
    EXPECT_THROW(bus.Broadcast(GameOverEvent{}), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a:over"}));
    // a has to go first, since its action would throw again on the next broadcast.
    bus.Unsubscribe<GameOverEvent>(&a);  // the bus is usable again after the error
    bus.Broadcast(GameOverEvent{});
    EXPECT_EQ(log.back(), "b:over");
    bus.Unsubscribe<GameOverEvent>(&b);
}

TEST(Events, RecordsCarryTheirDefaults)
{
    EXPECT_EQ(Tallowgate::BuyAttachmentItemEvent{}.Level, 1);
    EXPECT_EQ(Tallowgate::CrateLevelUpEvent{}.Level, 0);
    EXPECT_EQ(Tallowgate::GameOverUnlockEvent{}.UnlockGunId, 0);
    // A const object without an initializer compiles only if its type initializes its own members
    // or has its own constructor.
    const Tallowgate::WeaponPerformanceEvent performance;
    EXPECT_EQ(performance.Damage + performance.FireRate + performance.Range + performance.Income, 0.0f);
}

}  // namespace
