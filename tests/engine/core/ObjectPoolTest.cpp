// The generic pool: the cursor rule for which entry is handed out next, growth when every
// entry is in use, empty pools, giving back, and items destroyed behind the pool's back.
#include "engine/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

// Items are whole numbers made in order; a test can "destroy" one behind the pool's back.
class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPool<int> MakePool(int size)
    {
        return ObjectPool<int>([this] { return m_Made++; }, size,
                               [this](const int& item) { return !m_Destroyed.contains(item); });
    }

    int m_Made = 0;
    std::set<int> m_Destroyed;
};

TEST_F(ObjectPoolTest, CreatesItsItemsAtOnce)
{
    const ObjectPool<int> pool = MakePool(10);
    EXPECT_EQ(m_Made, 10);
    EXPECT_EQ(pool.Count(), 10);
    EXPECT_EQ(pool.CountUsedItems(), 0);
    EXPECT_EQ(pool.Items(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ObjectPoolTest, HandsOutTheNextFreeEntryAfterTheCursor)
{
    ObjectPool<int> pool = MakePool(4);
    EXPECT_EQ(pool.Get(), 1);  // the search starts after entry 0
    EXPECT_EQ(pool.Get(), 2);
    EXPECT_TRUE(pool.Release(1));
    EXPECT_EQ(pool.Get(), 3);  // not the one just given back
    EXPECT_EQ(pool.Get(), 0);  // wraps round
    EXPECT_EQ(pool.Get(), 1);
    EXPECT_EQ(pool.Cursor(), 1);
    EXPECT_EQ(pool.CountUsedItems(), 4);
}

TEST_F(ObjectPoolTest, GrowsWhenEveryEntryIsInUseAndKeepsTheCursor)
{
    ObjectPool<int> pool = MakePool(3);
    for (int i = 0; i < 3; ++i) {
        (void)pool.Get();
    }
    EXPECT_EQ(pool.Cursor(), 0);
    EXPECT_EQ(pool.Get(), 3);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.Cursor(), 0);  // came back to where it was
    EXPECT_TRUE(pool.Release(2));
    EXPECT_EQ(pool.Get(), 2);
}

TEST_F(ObjectPoolTest, EmptyPoolsGrowFromNothing)
{
    for (const int size : {0, -3}) {
        ObjectPool<int> pool = MakePool(size);
        EXPECT_EQ(pool.Count(), 0);
        const int first = pool.Get();
        const int second = pool.Get();
        EXPECT_NE(first, second);
        EXPECT_EQ(pool.Count(), 2);
        EXPECT_EQ(pool.CountUsedItems(), 2);
    }
}

TEST_F(ObjectPoolTest, GivingBackTwiceOrAStrangerIsHarmless)
{
    ObjectPool<int> pool = MakePool(2);
    const int item = pool.Get();
    EXPECT_TRUE(pool.Release(item));
    EXPECT_FALSE(pool.Release(item));
    EXPECT_FALSE(pool.Release(42));
    EXPECT_EQ(pool.CountUsedItems(), 0);
    EXPECT_TRUE(pool.Contains(item));
    EXPECT_FALSE(pool.Contains(42));
}

TEST_F(ObjectPoolTest, CountsHandOutsSoStaleCallersCanTell)
{
    ObjectPool<int> pool = MakePool(1);
    const int item = pool.Get();
    const std::uint64_t first = pool.HandOutCount(item);
    EXPECT_TRUE(pool.Release(item));
    EXPECT_EQ(pool.HandOutCount(item), first);
    EXPECT_EQ(pool.Get(), item);
    EXPECT_EQ(pool.HandOutCount(item), first + 1);
    EXPECT_EQ(pool.HandOutCount(42), 0u);
}

TEST_F(ObjectPoolTest, ReplacesAFreeItemDestroyedBehindItsBack)
{
    ObjectPool<int> pool = MakePool(3);
    m_Destroyed.insert(1);
    const int item = pool.Get();  // entry 1 is next
    EXPECT_EQ(item, 3);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_FALSE(pool.Contains(1));
    EXPECT_EQ(pool.Items(), (std::vector<int>{0, 3, 2}));
}

TEST_F(ObjectPoolTest, ReclaimsAHandedOutItemDestroyedBehindItsBack)
{
    ObjectPool<int> pool = MakePool(2);
    const int a = pool.Get();
    const int b = pool.Get();
    m_Destroyed.insert(a);
    const int fresh = pool.Get();  // reuses a's entry instead of growing
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.CountUsedItems(), 2);
}

TEST_F(ObjectPoolTest, GivingBackADestroyedItemFreesItsEntryOnly)
{
    ObjectPool<int> pool = MakePool(2);
    const int item = pool.Get();
    m_Destroyed.insert(item);
    EXPECT_FALSE(pool.Release(item));
    EXPECT_EQ(pool.CountUsedItems(), 0);
    EXPECT_FALSE(pool.Release(item));
    EXPECT_EQ(pool.CountUsedItems(), 0);
}

}  // namespace
}  // namespace engine
