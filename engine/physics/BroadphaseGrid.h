// The broadphase of the trigger contacts: a uniform grid of cubic cells over the whole world,
// hashed so that only occupied cells cost memory. It knows boxes (bounds) by an index and
// finds the pairs whose bounds overlap, and the boxes along a segment, in time that grows
// with the boxes and pairs alone: a run's many small colliders moving a little each frame
// cost one bounds update each, and a cell change only when they cross a cell border.
// Colliders that span more cells than is worth keeping (a long belt, a floor) are held apart
// and tested against the others directly. No Bullet here; PhysicsWorld runs the narrow test.
#pragma once

#include <glm/glm.hpp>  // Required for: glm::vec3, glm::ivec3

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// An axis-aligned box in world space; touching boxes overlap.
struct GridBounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
};

class BroadphaseGrid {
public:
    // `cellSize` is the edge of a cell, best a little larger than the common collider.
    explicit BroadphaseGrid(float cellSize);

    // Puts box `index` at `bounds`, or moves it there. Only pairs with a trigger on at least
    // one side are ever reported. Indices are small and dense (a pool's slot numbers).
    void Place(std::uint32_t index, const GridBounds& bounds, bool trigger);
    // Takes box `index` out; nothing happens when it is not in.
    void Erase(std::uint32_t index);
    [[nodiscard]] bool Contains(std::uint32_t index) const;
    [[nodiscard]] std::size_t Count() const { return m_Present.size(); }
    // Occupied cells, for tests and benchmarks.
    [[nodiscard]] std::size_t CellCount() const { return m_LiveCells.size(); }

    // Calls `pair(a, b)`, a < b, once for every two boxes whose bounds overlap and of which
    // one at least is a trigger, however many cells they share. The order is the grid's own.
    template <typename PairFn>
    void ForEachPair(PairFn&& pair) const;

    // Calls `visit(index)` for the boxes whose bounds the segment from `from` to `to` meets,
    // each once, roughly nearest first. `visit` returns the fraction of the segment (0 to 1)
    // up to the nearest hit it has found so far; boxes that can only lie beyond it are not
    // visited.
    template <typename VisitFn>
    void ForEachAlongSegment(const glm::vec3& from, const glm::vec3& to, VisitFn&& visit) const
    {
        WalkSegment(from, to, &CallVisit<std::remove_reference_t<VisitFn>>,
                    const_cast<void*>(static_cast<const void*>(&visit)));
    }

private:
    // A visitor without std::function, so that a ray cast allocates nothing.
    using Visitor = float (*)(void* context, std::uint32_t index);
    template <typename VisitFn>
    static float CallVisit(void* context, std::uint32_t index)
    {
        return (*static_cast<VisitFn*>(context))(index);
    }

    struct Proxy {
        GridBounds Bounds;
        glm::ivec3 Low{0};   // first and last cell covered, per axis
        glm::ivec3 High{-1};
        bool Present = false;
        bool Trigger = false;
        bool Large = false;          // held apart, see k_MaxCellsPerBox
        std::uint32_t ListSlot = 0;  // where it sits in m_Present
        std::uint32_t LargeSlot = 0;  // where it sits in m_Large
    };

    struct Cell {
        glm::ivec3 Coord{0};
        std::vector<std::uint32_t> Members;
        std::uint32_t LiveSlot = 0;  // where it sits in m_LiveCells
    };

    // One place of the open-addressing table from cell keys to cells.
    struct TableEntry {
        std::uint64_t Key = 0;
        std::uint32_t CellPlusOne = 0;  // 0: empty
    };

    [[nodiscard]] int CellCoord(float value) const;
    [[nodiscard]] glm::ivec3 CellOf(const glm::vec3& point) const;
    [[nodiscard]] static std::uint64_t KeyOf(const glm::ivec3& coord);
    [[nodiscard]] static std::size_t HashOf(std::uint64_t key);
    [[nodiscard]] static bool Overlap(const GridBounds& a, const GridBounds& b);
    [[nodiscard]] static bool SegmentMeets(const glm::vec3& from, const glm::vec3& delta, const GridBounds& bounds);
    [[nodiscard]] static bool ReportedHere(const Proxy& a, const Proxy& b, const glm::ivec3& cell);

    // The cells from `low` to `high` that are not also from `exceptLow` to `exceptHigh`.
    void AddToCells(std::uint32_t index, const glm::ivec3& low, const glm::ivec3& high, const glm::ivec3& exceptLow,
                    const glm::ivec3& exceptHigh);
    void RemoveFromCells(std::uint32_t index, const glm::ivec3& low, const glm::ivec3& high,
                         const glm::ivec3& exceptLow, const glm::ivec3& exceptHigh);
    void AddToCell(const glm::ivec3& coord, std::uint32_t index);
    void RemoveFromCell(const glm::ivec3& coord, std::uint32_t index);
    [[nodiscard]] const Cell* FindCell(const glm::ivec3& coord) const;
    [[nodiscard]] std::size_t FindSlot(std::uint64_t key) const;
    void ReleaseCell(std::size_t slot);
    void AddPooledCells();
    void GrowTable();
    void SetLarge(std::uint32_t index, Proxy& proxy, bool large);
    void WalkSegment(const glm::vec3& from, const glm::vec3& to, Visitor visit, void* context) const;
    [[nodiscard]] bool WalkCells(const glm::vec3& from, const glm::vec3& to, Visitor visit, void* context,
                                 float& nearest) const;
    void BeginWalk() const;
    float VisitOnce(std::uint32_t index, const glm::vec3& from, const glm::vec3& delta, Visitor visit, void* context,
                    float nearest) const;

    float m_CellSize;
    float m_InverseCellSize;
    std::vector<Proxy> m_Proxies;         // by index
    std::vector<std::uint32_t> m_Present;  // every box in the grid
    std::vector<std::uint32_t> m_Large;    // the boxes held apart
    std::vector<Cell> m_Cells;             // occupied and pooled cells
    std::vector<std::uint32_t> m_FreeCells;
    std::vector<std::uint32_t> m_LiveCells;
    std::vector<TableEntry> m_Table;  // a power of two long, at most half full
    std::size_t m_TableMask = 0;
    // Each segment walk stamps the boxes it met, so that a box in many cells is visited once.
    mutable std::vector<std::uint32_t> m_VisitStamp;
    mutable std::uint32_t m_Walk = 0;
};

// ---------------------------------------------------------------------------------------------

template <typename PairFn>
void BroadphaseGrid::ForEachPair(PairFn&& pair) const
{
    // Through the pool in memory order (a pooled cell has no members): a crowded track has
    // more cells than the caches hold, and a walk in the order they were occupied would miss.
    for (const Cell& cell : m_Cells) {
        const std::vector<std::uint32_t>& members = cell.Members;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const Proxy& a = m_Proxies[members[i]];
            for (std::size_t j = i + 1; j < members.size(); ++j) {
                const Proxy& b = m_Proxies[members[j]];
                if ((a.Trigger || b.Trigger) && Overlap(a.Bounds, b.Bounds) && ReportedHere(a, b, cell.Coord)) {
                    pair(std::min(members[i], members[j]), std::max(members[i], members[j]));
                }
            }
        }
    }
    // A large box meets every other box directly; two large ones once, from the first.
    for (std::size_t l = 0; l < m_Large.size(); ++l) {
        const std::uint32_t large = m_Large[l];
        const Proxy& a = m_Proxies[large];
        for (const std::uint32_t other : m_Present) {
            const Proxy& b = m_Proxies[other];
            if (other == large || (b.Large && b.LargeSlot < l)) {
                continue;
            }
            if ((a.Trigger || b.Trigger) && Overlap(a.Bounds, b.Bounds)) {
                pair(std::min(large, other), std::max(large, other));
            }
        }
    }
}

}  // namespace engine
