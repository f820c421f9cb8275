/*
 * Drives the BlockPool through pairs of Allocate and Free, where each Free is told the size its
 * block was asked with. The pool is watched from outside: by the addresses it hands out, by the
 * bytes kept in the blocks, and by LiveBlocks and ChunkCount. Each test frees what it took, so the
 * live count has to come back to zero.
 */
#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Block {
    void* at;
    std::size_t bytes;
};

bool Aligned(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % engine::BlockPool::k_Granule == 0;
}

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSizeClassOnly)
{
    struct Case {
        std::size_t freed;
        std::size_t asked;
        bool reused;
    };
    // The cases fit sizes rounded up to a multiple of 16: 17 and 32 both become 32 and share
    // blocks, while 16 and 17 become 16 and 32 and do not.
    const Case cases[] = {
        {24, 24, true},   {17, 32, true},    {32, 17, true},    {1, 16, true},
        {16, 17, false},  {48, 32, false},   {1024, 1009, true}, {100, 200, false},
    };
    for (const Case& c : cases) {
        // A fresh pool for each case, so no block from an earlier case can be the one handed out.
        engine::BlockPool pool;
        void* first = pool.Allocate(c.freed);
        pool.Free(first, c.freed);
        void* second = pool.Allocate(c.asked);
        EXPECT_EQ(second == first, c.reused) << c.freed << " bytes freed, " << c.asked << " asked";
        EXPECT_TRUE(Aligned(second));
        pool.Free(second, c.asked);
        EXPECT_EQ(pool.LiveBlocks(), 0u);
    }
}

TEST(BlockPool, BlocksNeverOverlapAndAWarmCycleTakesNoNewChunk)
{
    engine::BlockPool pool;
    const std::size_t sizes[] = {8, 16, 40, 200, 1000, 3000};  // 3000 is past the pooled sizes
    const auto fill = [&](std::vector<Block>& blocks) {
        for (int round = 0; round < 150; ++round) {
            for (std::size_t bytes : sizes) {
                void* at = pool.Allocate(bytes);
                ASSERT_TRUE(Aligned(at));
                // The stamp is the block's index modulo 251. With six sizes in turn, two blocks of
                // one size and one stamp would be 1506 places apart, more than the 900 made here.
                std::memset(at, static_cast<int>(blocks.size() % 251), bytes);
                blocks.push_back({at, bytes});
            }
        }
    };
    const auto checkAndFree = [&](std::vector<Block>& blocks) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const auto* bytes = static_cast<const unsigned char*>(blocks[i].at);
            for (std::size_t b = 0; b < blocks[i].bytes; ++b) {
                ASSERT_EQ(bytes[b], i % 251) << "block " << i << " was written by a neighbour";
            }
            pool.Free(blocks[i].at, blocks[i].bytes);
        }
        blocks.clear();
    };

    std::vector<Block> blocks;
    fill(blocks);
    EXPECT_EQ(pool.LiveBlocks(), blocks.size());
    const std::size_t chunks = pool.ChunkCount();
    EXPECT_GT(chunks, 5u);  // 150 blocks of 1000 bytes do not fit one chunk
    checkAndFree(blocks);
    EXPECT_EQ(pool.LiveBlocks(), 0u);

    fill(blocks);
    // The same requests again after everything was freed: an equal count means the freed blocks
    // served them.
    EXPECT_EQ(pool.ChunkCount(), chunks);
    checkAndFree(blocks);
}

TEST(BlockPool, APassThroughPoolKeepsNoChunksButCountsItsBlocks)
{
    engine::BlockPool pool(false);
    void* small = pool.Allocate(24);
    void* large = pool.Allocate(5000);
    EXPECT_TRUE(Aligned(small));
    EXPECT_TRUE(Aligned(large));
    EXPECT_EQ(pool.LiveBlocks(), 2u);
    pool.Free(small, 24);
    pool.Free(large, 5000);
    // The count is already zero here, so lowering it for a null pointer would show in the next
    // check.
    pool.Free(nullptr, 24);
    EXPECT_EQ(pool.LiveBlocks(), 0u);
    EXPECT_EQ(pool.ChunkCount(), 0u);
}

}  // namespace
