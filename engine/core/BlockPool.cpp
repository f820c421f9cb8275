/*
 * Serves small blocks from one free list per size class and passes larger ones straight to the
 * heap. Allocate pops the head of a list, calling Refill to carve a new chunk when it is empty,
 * and Free pushes the block back. The link to the next free block lives inside the free block
 * itself, so the lists need no storage of their own. Chunks return to the heap only in the
 * destructor.
 */
#include "engine/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TG_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef TG_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>  // Required for: ASAN_POISON_MEMORY_REGION
#define TG_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define TG_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define TG_POISON(block, bytes) ((void)(block), (void)(bytes))
#define TG_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace engine {

namespace {
#ifdef TG_ADDRESS_SANITIZER
constexpr bool k_SharedReuses = false;
#else
constexpr bool k_SharedReuses = true;
#endif
constexpr std::align_val_t k_Alignment{BlockPool::k_Granule};
}  // namespace

BlockPool::~BlockPool()
{
    for (void* chunk : m_Chunks) {
        ::operator delete(chunk, k_Alignment);
    }
}

BlockPool& BlockPool::Shared()
{
    static BlockPool* s_Shared = new BlockPool(k_SharedReuses);
    return *s_Shared;
}

void* BlockPool::Allocate(std::size_t bytes)
{
    // Free repeats this test on the size it is given, so a different size there could send a block
    // down the wrong path.
    if (!m_Reuse || bytes > k_LargestPooled) {
        void* block = ::operator new(bytes == 0 ? 1 : bytes, k_Alignment);
        ++m_Live;
        return block;
    }
    // 17 bytes fall in class (17 - 1) / 16 = 1, whose blocks are 32 bytes.
    const std::size_t sizeClass = ClassOf(bytes);
    if (!m_Free[sizeClass]) {
        Refill(sizeClass);
    }
    FreeBlock* block = m_Free[sizeClass];
    // Must come before the link is read, as a free block is poisoned whole, link included.
    TG_UNPOISON(block, (sizeClass + 1) * k_Granule);
    m_Free[sizeClass] = block->next;
    ++m_Live;
    return block;
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept
{
    if (!block) {
        return;
    }
    --m_Live;
    if (!m_Reuse || bytes > k_LargestPooled) {
        ::operator delete(block, k_Alignment);
        return;
    }
    const std::size_t sizeClass = ClassOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = m_Free[sizeClass];
    m_Free[sizeClass] = freed;
    TG_POISON(block, (sizeClass + 1) * k_Granule);  // a stale pointer into it is caught
}

void BlockPool::Refill(std::size_t sizeClass)
{
    const std::size_t blockBytes = (sizeClass + 1) * k_Granule;
    const std::size_t count = blockBytes >= k_ChunkBytes / 8 ? 8 : k_ChunkBytes / blockBytes;
    m_Chunks.reserve(m_Chunks.size() + 1);  // so that a full table cannot lose the chunk
    auto* chunk = static_cast<std::byte*>(::operator new(blockBytes * count, k_Alignment));
    m_Chunks.push_back(chunk);
    // Threaded front to back, so blocks of one chunk are handed out in address order.
    FreeBlock* next = m_Free[sizeClass];
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
        block->next = next;
        next = block;
    }
    m_Free[sizeClass] = next;
    // Poisoned only after the links are written; Allocate opens one block at a time.
    TG_POISON(chunk, blockBytes * count);
}

}  // namespace engine
