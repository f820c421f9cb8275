/*
 * Fills and empties the queue on one thread, then runs a writer and a reader against each other to
 * check that requests arrive complete and in order.
 */
#include "engine/audio/PlayQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(PlayQueue, HandsRequestsOverInOrderAndDropsThoseThatFindItFull)
{
    engine::PlayQueue queue;
    for (int i = 0; i < static_cast<int>(engine::PlayQueue::k_Capacity); ++i) {
        ASSERT_TRUE(queue.Push({i, 1.0f, 1.0f}));
    }
    // The refused request leaves no trace: the reads below yield only the accepted numbers, then
    // nothing.
    EXPECT_FALSE(queue.Push({999, 1.0f, 1.0f}));
    engine::PlayRequest request;
    for (int i = 0; i < static_cast<int>(engine::PlayQueue::k_Capacity); ++i) {
        ASSERT_TRUE(queue.Pop(request));
        EXPECT_EQ(request.Clip, i);
    }
    EXPECT_FALSE(queue.Pop(request));
    EXPECT_TRUE(queue.Push({5, 1.0f, 1.0f}));  // room again once read
}

TEST(PlayQueue, LosesNothingAndKeepsTheOrderBetweenTwoThreads)
{
    engine::PlayQueue queue;
    constexpr int k_Count = 200000;
    std::thread consumer([&queue] {
        int expected = 0;
        engine::PlayRequest request;
        while (expected < k_Count) {
            if (queue.Pop(request)) {
                ASSERT_EQ(request.Clip, expected);
                // The gain is worked out from the clip's number, so a request pieced together from
                // two pushes would not match.
                ASSERT_EQ(request.Gain, static_cast<float>(expected % 7));
                ++expected;
            }
        }
    });
    // The counter moves on only when a push is accepted, so a full queue means trying the same
    // request again.
    for (int i = 0; i < k_Count;) {
        if (queue.Push({i, static_cast<float>(i % 7), 1.0f})) {
            ++i;
        }
    }
    // The reader holds a reference to the queue, so it has to end before the queue goes out of
    // scope.
    consumer.join();
}

}  // namespace
