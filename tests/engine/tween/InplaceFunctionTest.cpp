/*
 * Checks a callable wrapper that can be moved and keeps its captures alive until it is destroyed
 * or emptied. Counted serves as a capture that reports its own destruction, which shows whether
 * moves lose or double it.
 */
#include "engine/tween/InplaceFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using Callable = engine::InplaceFunction<int(int), 48>;

// A capture that counts how often a live copy of it is destroyed.
struct Counted {
    int* destroyed;
    bool live = true;
    explicit Counted(int* counter) : destroyed(counter) {}
    // The source gives up its live mark, so however often a capture is moved, only its last holder
    // raises the counter.
    Counted(Counted&& other) noexcept : destroyed(other.destroyed) { other.live = false; }
    Counted(const Counted&) = delete;
    ~Counted()
    {
        if (live) {
            ++*destroyed;
        }
    }
};

TEST(InplaceFunction, CallsWithArgumentsAndReturnsTheResult)
{
    int base = 40;
    Callable add = [&base](int x) { return base + x; };
    ASSERT_TRUE(add);
    EXPECT_EQ(add(2), 42);
}

TEST(InplaceFunction, CapturesMoveAlongAndAreDestroyedOnce)
{
    int destroyed = 0;
    {
        Callable a = [c = Counted(&destroyed)](int x) { return x; };
        Callable b = std::move(a);
        EXPECT_FALSE(a);  // NOLINT: a moved-from callable is empty
        Callable c;
        c = std::move(b);
        EXPECT_EQ(c(7), 7);
        EXPECT_EQ(destroyed, 0);
    }
    // Of a, b and c, only c still held the live capture when the block ended.
    EXPECT_EQ(destroyed, 1);

    Callable d = [c = Counted(&destroyed)](int x) { return x; };
    d = nullptr;
    EXPECT_EQ(destroyed, 2) << "assigning empty destroys the captures";
}

TEST(InplaceFunction, AnEmptyStdFunctionOrNullPointerGivesAnEmptyCallable)
{
    std::function<int(int)> none;
    // An empty std::function is itself an object that could be stored, and calling it would throw.
    // The wrapper has to come out empty so that a test for emptiness still works.
    Callable fromFunction = none;
    int (*nullPointer)(int) = nullptr;
    Callable fromPointer = nullPointer;
    EXPECT_FALSE(fromFunction);
    EXPECT_FALSE(fromPointer);

    std::function<int(int)> some = [](int x) { return x * 2; };
    Callable wrapped = std::move(some);
    EXPECT_EQ(wrapped(4), 8);
}

}  // namespace
