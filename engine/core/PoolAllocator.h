// A standard allocator that takes its memory from the shared block pool, for the lists that
// scene objects and template loads build and drop all the time (children, components, the
// JSON path of a load): once warm, growing them takes nothing from the heap.
#pragma once

#include "engine/core/BlockPool.h"

#include <cstddef>
#include <string>

namespace engine {

template <typename T>
class PoolAllocator {
public:
    static_assert(alignof(T) <= BlockPool::k_Granule, "the block pool aligns to 16 bytes only");
    using value_type = T;

    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept  // NOLINT: rebinding converts implicitly
    {
    }

    [[nodiscard]] T* allocate(std::size_t count)
    {
        return static_cast<T*>(BlockPool::Shared().Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { BlockPool::Shared().Free(block, count * sizeof(T)); }

    template <typename U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept
    {
        return true;
    }
};

// Text built and dropped with every template load, in pooled storage.
using PooledString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

}  // namespace engine
