// Storage for the engine's many small blocks that come and go together: scene objects,
// components and the lists they keep. Blocks are grouped by size in classes of 16 bytes; a
// freed block goes back to its class and is handed out again, so once warm, building and
// destroying a template takes nothing from the heap. Memory comes from the heap in chunks
// and is kept until the pool goes. Like the object table, a pool belongs to the game thread.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class BlockPool {
public:
    // Blocks are this many bytes apart and aligned to it.
    static constexpr std::size_t k_Granule = 16;
    // Larger blocks go to the heap each time: few objects are this big, none are many.
    static constexpr std::size_t k_LargestPooled = 1024;
    // Bytes taken from the heap at once for one size class (more when a block is larger).
    static constexpr std::size_t k_ChunkBytes = 16 * 1024;

    // A pool that reuses blocks, or with `reuse` false one that passes every block to the
    // heap and back (what the shared pool does under the address sanitizer, so that each
    // object keeps its own guard zones, its freed-memory check and its leak check).
    explicit BlockPool(bool reuse = true) : m_Reuse(reuse) {}
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // The pool of scene objects, components and their lists; never destroyed, so blocks may
    // still be freed while the process exits.
    [[nodiscard]] static BlockPool& Shared();

    // A block of at least `bytes` bytes (aligned to k_Granule); throws std::bad_alloc when the
    // heap is out. Give it back with Free and the same size.
    [[nodiscard]] void* Allocate(std::size_t bytes);
    void Free(void* block, std::size_t bytes) noexcept;

    // Chunks taken from the heap so far (tests and statistics).
    [[nodiscard]] std::size_t ChunkCount() const { return m_Chunks.size(); }
    // Blocks handed out and not yet freed.
    [[nodiscard]] std::size_t LiveBlocks() const { return m_Live; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t k_Classes = k_LargestPooled / k_Granule;

    [[nodiscard]] static std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / k_Granule; }
    void Refill(std::size_t sizeClass);

    bool m_Reuse;
    std::array<FreeBlock*, k_Classes> m_Free{};
    std::vector<void*> m_Chunks;
    std::size_t m_Live = 0;
};

}  // namespace engine
